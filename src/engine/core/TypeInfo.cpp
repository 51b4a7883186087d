/*
 * Searches and walks the chain from a class to its parents, and keeps the registry of types by
 * name. Lookups go upwards, so the nearest declaration wins; the ForEach walks recurse first, so
 * the topmost parent comes first. An instance pointer is adjusted by toParent at each step,
 * because field and method functions cast it back to exactly the declaring type.
 */
#include "engine/core/TypeInfo.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/Logger.h"

namespace engine {

// Compares addresses, not names, so it relies on there being one TypeInfo per class.
bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->parent) {
        if (t == &other) return true;
    }
    return false;
}

// On a miss, self is left adjusted to the topmost parent, not restored.
const FieldInfo* TypeInfo::FindField(std::string_view fieldName, void*& self) const {
    for (const TypeInfo* t = this; t; t = t->parent) {
        for (const auto& f : t->fields) {
            if (f.name == fieldName) return &f;
        }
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

void TypeInfo::ForEachLevel(void* self, const std::function<void(const TypeInfo&, void*)>& fn) const {
    if (parent) parent->ForEachLevel(toParent(self), fn);
    fn(*this, self);
}

void TypeInfo::ForEachField(const void* self,
                            const std::function<void(const FieldInfo&, const void*)>& fn) const {
    // Adjusting the pointer does not write through it.
    ForEachLevel(const_cast<void*>(self), [&](const TypeInfo& level, void* levelSelf) {
        for (const auto& f : level.fields) fn(f, levelSelf);
    });
}

void VisitFields(const void* self, const TypeInfo& type, FieldVisitor& visitor) {
    visitor.Instance(self, type);
    type.ForEachField(self, [&](const FieldInfo& field, const void* fieldSelf) {
        VisitAt(visitor, "field '" + field.name + "'", [&] {
            visitor.Field(field, fieldSelf);
            if (field.visit) field.visit(fieldSelf, visitor);
        });
    });
}

// Built on first use, so static initializers in other source files can register before main.
TypeRegistry& TypeRegistry::Instance() {
    static TypeRegistry registry;
    return registry;
}

// The first type with a name stays; a later one is logged and dropped.
void TypeRegistry::Add(const TypeInfo* type) {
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
