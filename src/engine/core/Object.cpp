/*
 * Covers the parts of a scene object that need the world, the type registry or the log. Components
 * are kept in the order they were attached, which decides which one a lookup finds first, and
 * those marked destroyed are skipped while still in the list.
 */
#include "engine/core/Object.h"

#include "engine/core/Logger.h"
#include "engine/core/World.h"

namespace engine {

Object::Object(World& world, std::string name, std::uint64_t id)
    : world_(world), id_(id), token_(MakeLifeToken()), name_(std::move(name)), transform_(*this) {}

// Members go in reverse order of declaration, so the components are destroyed while the transform
// still exists.
Object::~Object() = default;

void Object::SetActive(bool active) { world_.SetActive(*this, active); }

// The owner is set and the component listed before the world is told, so the world can already
// find it through this object.
void Object::Attach(std::unique_ptr<Component> c) {
    Component& ref = *c;
    ref.owner_ = this;
    components_.push_back(std::move(c));
    world_.Attach(*this, ref);
}

Component* Object::AddComponent(const TypeInfo& type) {
    if (!type.createComponent) {
        Logger::Instance().Write(LogType::Error, "cannot add component of type " + type.name);
        return nullptr;
    }
    std::unique_ptr<Component> c = type.createComponent();
    Component* raw = c.get();
    Attach(std::move(c));
    return raw;
}

Component* Object::GetComponent(std::string_view typeName, int index) const {
    const TypeInfo* wanted = TypeRegistry::Instance().Find(typeName);
    if (!wanted) return nullptr;
    for (const auto& c : components_) {
        // `index` drops only on a match: with index 1, the first match lowers it to 0 and the
        // second is returned.
        if (!c->destroyed_ && c->GetType().IsA(*wanted) && index-- == 0) return c.get();
    }
    return nullptr;
}

bool Object::SendMessage(std::string_view method, const std::string& arg) {
    bool received = false;
    // Loops by position and rereads the size, because a called method may add components and
    // reallocate the vector.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (!c->destroyed_ && c->CallMethod(method, arg)) received = true;
    }
    if (!received) {
        Logger::Instance().Write(LogType::Warning,
                                 "SendMessage " + std::string(method) + " has no receiver on " + name_);
    }
    return received;
}

std::string Object::Path() const {
    std::string path = name_;
    for (const Transform* t = transform_.parent(); t; t = t->parent()) {
        path = t->gameObject().name() + "/" + path;
    }
    return path;
}

}  // namespace engine
