#pragma once

#include <string>

#include "engine/core/TypeInfo.h"

namespace engine {

// Walks what the fields of a loaded instance hold, down through lists, nested structs and other
// nested instances, for tools that check values without running anything. Override what you need.
class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    /// Every instance of a registered type reached: the walked one and each nested one.
    virtual void Instance(const void* /*self*/, const TypeInfo& /*type*/) {}
    /// Each field of an instance, before its value is walked; `self` is the field's declaring type.
    virtual void Field(const FieldInfo& /*field*/, const void* /*self*/) {}
    /// A scene object named by its name or path (graph files). It must carry a component of `wanted`
    /// (null: any object will do); `label` names the referenced type for messages.
    virtual void NamedObject(const std::string& /*path*/, const TypeInfo* /*wanted*/,
                             const std::string& /*label*/) {}

    // Where the value being walked sits, in the words of load messages ("field 'tasks' task 0 field
    // 'seconds'"); kept by the walk, starting from what the caller set.
    std::string place;
};

/// Walks `self`, an instance of `type`: Instance, then for every field (parents first) Field and its value.
void VisitFields(const void* self, const TypeInfo& type, FieldVisitor& visitor);

/// Appends `part` to the visitor's place for the duration of `fn`.
template <class F>
void VisitAt(FieldVisitor& visitor, const std::string& part, F&& fn) {
    const std::string outer = visitor.place;
    visitor.place = outer.empty() ? part : outer + " " + part;
    fn();
    visitor.place = outer;
}

}  // namespace engine
