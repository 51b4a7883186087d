/*
 * Makes scene-wired calls by method name, one after another in list order. A call whose target is
 * gone or has no such method is logged as an error and the rest still run.
 */
#include "engine/ui/PersistentCall.h"

#include "engine/core/Logger.h"
#include "engine/core/Object.h"

namespace engine {

RV_REGISTER_TYPE(PersistentCall)

void PersistentCall::Describe(TypeBuilder<PersistentCall>& b) {
    b.Field("target", &PersistentCall::target)
        .Required()
        .Field("method", &PersistentCall::method)
        .Required()
        .Field("argument", &PersistentCall::argument);
}

void PersistentCall::InvokeAll(const std::vector<PersistentCall>& calls, std::string_view owner,
                               std::string_view event) {
    // A call may destroy objects or change the list's owner; work from a copy.
    const std::vector<PersistentCall> copy = calls;
    for (const PersistentCall& call : copy) {
        // Resolved inside the loop, not up front, so a target destroyed by an earlier call in the
        // list is caught by the null check below.
        Object* target = call.target.get();
        if (!target) {
            Logger::Instance().Write(LogType::Error, std::string(owner) + " " + std::string(event) +
                                                         ": the target of '" + call.method + "' is gone");
            continue;
        }
        // A false return is reported as a missing method, under the target's own name.
        if (!target->SendMessage(call.method, call.argument)) {
            Logger::Instance().Write(LogType::Error, std::string(owner) + " " + std::string(event) + ": '" +
                                                         target->name() + "' has no method '" + call.method +
                                                         "'");
        }
    }
}

}  // namespace engine
