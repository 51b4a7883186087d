/*
 * Finds the scene object a graph refers to and remembers it, searching the world again only when
 * the remembered one is gone.
 */
#include "dialogue/ObjectReference.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace dialogue {

ObjectReference::ObjectReference(std::string path) : path_(std::move(path)) {}

// held_ outlives the object, so a destroyed object can be told from a reference that never had
// one.
ObjectReference::ObjectReference(engine::Object* object) : held_(object != nullptr), object_(object) {}

bool ObjectReference::empty() const {
    return path_.empty() && !held_;
}

engine::Object* ObjectReference::Resolve(engine::World& world) const {
    if (engine::Object* o = object_.get(); o && !o->IsDestroyed()) return o;
    if (path_.empty()) return nullptr;
    object_ = Find(world, path_);
    return object_.get();
}

std::string ObjectReference::Describe() const {
    if (!path_.empty()) return path_;
    if (engine::Object* o = object_.get()) return o->Path();
    return held_ ? "(destroyed object)" : "(none)";
}

engine::Object* ObjectReference::Find(engine::World& world, std::string_view path) {
    // "Cat" is compared with object names, "Stage/Cat" with full paths.
    const bool byPath = path.find('/') != std::string_view::npos;
    for (engine::Object* o : world.AllObjects(true)) {
        if (o->IsDestroyed()) continue;
        if (byPath ? o->Path() == path : o->name() == path) return o;
    }
    return nullptr;
}

}  // namespace dialogue
