#pragma once

#include <string>
#include <string_view>

#include "engine/core/Ref.h"

namespace engine {
class Object;
class World;
}  // namespace engine

namespace dialogue {

// A scene object named from a graph: by its name, or by its path of names from the scene root
// ("Stage/Cat/Tail"), or held directly (an object given by id in a scene file, or set in code).
// A named reference is looked up when first resolved and again whenever its object has gone.
class ObjectReference {
public:
    ObjectReference() = default;
    explicit ObjectReference(std::string path);
    explicit ObjectReference(engine::Object* object);

    // The name or path; empty for a reference held directly.
    const std::string& path() const { return path_; }
    // The object of a reference held directly, while it lives; null for a named one.
    engine::Object* heldObject() const { return held_ ? object_.get() : nullptr; }
    // Neither a name nor an object: the reference stands for no object.
    bool empty() const;
    // The live object, or null when there is none (named objects are looked for, inactive ones too).
    engine::Object* Resolve(engine::World& world) const;
    // The name or path, or the held object's path, for messages.
    std::string Describe() const;

    // The first object (active scene first, inactive ones too) whose name is `path`, or whose path from
    // its scene root is `path` when it holds a '/'.
    static engine::Object* Find(engine::World& world, std::string_view path);

private:
    std::string path_;
    bool held_ = false;
    mutable engine::Ref<engine::Object> object_;
};

}  // namespace dialogue
