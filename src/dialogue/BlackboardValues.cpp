/*
 * Carries a scene's variable values from JSON into a blackboard and back to JSON. Read can't know
 * the variables' types, so it keeps plain values as raw JSON and resolves only object references;
 * ApplyTo parses the raw JSON once it has found the variable that gives the type.
 */
#include "dialogue/BlackboardValues.h"

#include "dialogue/Blackboard.h"
#include "engine/core/LoadContext.h"
#include "engine/core/Object.h"
#include "engine/util/JsonUtil.h"

namespace dialogue {

void BlackboardValues::ApplyTo(Blackboard& blackboard, const std::string& who) const {
    engine::LoadContext ctx(who, nullptr);
    for (const Entry& e : entries_) {
        ctx.place = "blackboard value '" + e.name + "'";
        Variable* var = blackboard.Find(e.name);
        if (!var) {
            ctx.Error("the graph declares no such variable");
            continue;
        }
        if (e.value) {
            // Parsing goes into a copy, so a value that fails to read leaves the graph's default
            // in place.
            Variable read = *var;
            if (read.Read(*e.value, ctx)) *var = std::move(read);
            continue;
        }
        if (!var->Set(e.object.get())) {
            ctx.Error(std::string("an object cannot be stored in a ") + VariableTypeName(var->type()) +
                      " variable");
        }
    }
}

}  // namespace dialogue

namespace engine {

std::string FieldCodec<dialogue::BlackboardValues>::TypeName() {
    return "blackboard";
}

bool FieldCodec<dialogue::BlackboardValues>::Read(const Json& v, dialogue::BlackboardValues& out,
                                                  LoadContext& ctx) {
    out.Clear();
    if (v.is_null()) return true;
    if (!v.is_object()) {
        ctx.Error("expected an object of variable names and values");
        return false;
    }
    bool ok = true;
    for (auto it = v.begin(); it != v.end(); ++it) {
        dialogue::BlackboardValues::Entry entry;
        entry.name = it.key();
        // With {"speed": 2.5, "cat": {"ref": 12}}, cat is resolved to an object here, while 2.5 is
        // stored unparsed.
        if (it->is_object() && it->contains("ref")) {
            Object* obj = nullptr;
            std::string componentType;
            if (!ctx.ResolveRef(*it, obj, componentType)) {
                // A reference that fails to resolve drops only its own entry; the rest are still
                // read, though the result is false.
                ok = false;
                continue;
            }
            entry.object = obj;
        } else {
            entry.value = std::make_shared<Json>(*it);
        }
        out.Add(std::move(entry));
    }
    return ok;
}

bool FieldCodec<dialogue::BlackboardValues>::Write(const dialogue::BlackboardValues& value, Json& out,
                                                   WriteContext& ctx) {
    out = Json::object();
    bool ok = true;
    for (const auto& e : value.entries()) {
        // Indexing creates the member as null, and it stays null when the object is gone or its
        // reference can't be written.
        Json& member = out[e.name];
        if (e.value) {
            member = *e.value;
        } else if (Object* obj = e.object.get()) {
            // An object by id is always {"ref": id}: a bare number would be a value.
            Json id;
            if (!ctx.WriteRef(*obj, nullptr, id)) {
                ok = false;
                continue;
            }
            member = Json::object();
            member["ref"] = std::move(id);
        }
    }
    return ok;
}

}  // namespace engine
