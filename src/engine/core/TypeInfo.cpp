/*
 * Looks up types by name, and fields and methods along a chain of parents that starts at the most
 * derived type. Types are compared by address, which works because each registered TypeInfo is a
 * single static object.
 */
#include "engine/core/TypeInfo.h"

#include "engine/core/Logger.h"

namespace engine {

bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->parent) {
        if (t == &other) return true;
    }
    return false;
}

// A derived field hides a parent's of the same name. On a miss, self has still moved to the
// topmost ancestor.
const FieldInfo* TypeInfo::FindField(std::string_view fieldName, void*& self) const {
    for (const TypeInfo* t = this; t; t = t->parent) {
        for (const auto& f : t->fields) {
            if (f.name == fieldName) return &f;
        }
        // The topmost type has no toParent to call.
        if (!t->parent) break;
        self = t->toParent(self);
    }
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view methodName, void*& self) const {
    for (const TypeInfo* t = this; t; t = t->parent) {
        for (const auto& m : t->methods) {
            if (m.name == methodName) return &m;
        }
        if (!t->parent) break;
        self = t->toParent(self);
    }
    return nullptr;
}

void TypeInfo::ForEachField(const std::function<void(const FieldInfo&)>& fn) const {
    if (parent) parent->ForEachField(fn);
    for (const auto& f : fields) fn(f);
}

// Built on first use, since registration runs during static initialization.
TypeRegistry& TypeRegistry::Instance() {
    static TypeRegistry registry;
    return registry;
}

void TypeRegistry::Add(const TypeInfo* type) {
    // The first type of a name wins.
    if (Find(type->name)) {
        Logger::Instance().Write(LogType::Error, "type registered twice: " + type->name);
        return;
    }
    types_.push_back(type);
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    for (const TypeInfo* t : types_) {
        if (t->name == name) return t;
    }
    return nullptr;
}

}  // namespace engine
