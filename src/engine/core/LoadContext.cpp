/*
 * Collects the messages of one file load, resolves object references and fills the fields of
 * described types. ReadFields finds each JSON member's FieldInfo and calls its reader, which may
 * come back here for nested structs or references. Errors do not stop the walk, so a single load
 * can report many of them.
 */
#include "engine/core/LoadContext.h"

#include <algorithm>

#include "engine/core/Logger.h"
#include "engine/util/JsonUtil.h"

namespace engine {

std::string LoadContext::Prefix() const { return place.empty() ? file_ + ": " : file_ + ": " + place + ": "; }

// Only errors raise the count behind failed(); warnings are stored and logged but leave the load
// successful.
void LoadContext::Error(const std::string& message) {
    ++errors_;
    messages_.push_back(Prefix() + message);
    Logger::Instance().Write(LogType::Error, messages_.back());
}

void LoadContext::Warning(const std::string& message) {
    messages_.push_back(Prefix() + message);
    Logger::Instance().Write(LogType::Warning, messages_.back());
}

// True with a null obj means a valid null reference, so callers must test both. Every false return
// has already been reported.
bool LoadContext::ResolveRef(const Json& value, Object*& obj, std::string& componentType) {
    obj = nullptr;
    componentType.clear();
    if (value.is_null()) return true;
    const Json* id = &value;
    if (value.is_object()) {
        auto it = value.find("ref");
        if (it == value.end()) {
            Error("a reference needs \"ref\"");
            return false;
        }
        id = &*it;
        if (auto c = value.find("component"); c != value.end()) {
            if (!c->is_string()) {
                Error("\"component\" must be a type name");
                return false;
            }
            componentType = c->get<std::string>();
        }
    }
    // Ids must be written as integers: 7 is accepted, but 7.0 is refused, unlike in whole-number
    // fields.
    if (!id->is_number_integer()) {
        Error("a reference is an object id number");
        return false;
    }
    auto found = objectsById.find(id->get<std::int64_t>());
    if (found == objectsById.end()) {
        Error("no object with id " + std::to_string(id->get<std::int64_t>()));
        return false;
    }
    obj = found->second;
    return true;
}

bool ReadFields(const Json& members, void* self, const TypeInfo& type, LoadContext& ctx,
                std::initializer_list<std::string_view> reserved) {
    if (!members.is_object()) {
        ctx.Error("expected an object of fields for " + type.name);
        return false;
    }
    bool ok = true;
    // Saved so that each member can extend the place and then restore it. A nested struct extends
    // it again, giving messages such as "field 'a' field 'b'".
    const std::string outer = ctx.place;
    for (auto it = members.begin(); it != members.end(); ++it) {
        const std::string& key = it.key();
        if (std::find(reserved.begin(), reserved.end(), key) != reserved.end()) continue;
        // Starts from self again for each member. The reader gets this pointer as FindField leaves
        // it, so one lookup cannot affect the next.
        void* target = self;
        const FieldInfo* f = type.FindField(key, target);
        if (!f) {
            ctx.Error("unknown field '" + key + "' of " + type.name);
            ok = false;
            continue;
        }
        ctx.place = outer.empty() ? "field '" + key + "'" : outer + " field '" + key + "'";
        if (!f->read(target, it.value(), ctx)) ok = false;
        ctx.place = outer;
    }
    return ok;
}

}  // namespace engine
