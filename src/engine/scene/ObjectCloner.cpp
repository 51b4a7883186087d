#include "engine/scene/ObjectCloner.h"

#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/LoadContext.h"
#include "engine/core/Logger.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/core/WriteContext.h"
#include "engine/util/JsonUtil.h"

namespace engine {

namespace {

struct Node {
    const Object* source;
    int parent;  // index in the list, -1 for the root
    Object* copy = nullptr;
};

struct Part {
    const Component* source;
    Component* copy;
    std::string place;
};

// The tree as it is now, parents before their children; objects being destroyed are left out.
void Collect(const Object& obj, int parent, std::vector<Node>& out) {
    const int self = static_cast<int>(out.size());
    out.push_back({&obj, parent});
    for (const Transform* child : obj.transform().children()) {
        if (!child->gameObject().IsDestroyed()) Collect(child->gameObject(), self, out);
    }
}

// The instance pointer of each level of a component's type, parents first.
std::vector<void*> Levels(Component& c) {
    std::vector<void*> levels;
    c.GetType().ForEachLevel(c.TypeSelf(), [&](const TypeInfo&, void* self) { levels.push_back(self); });
    return levels;
}

void RunCloneHooks(Component& copy, const Component& original) {
    bool any = false;
    copy.GetType().ForEachLevel(copy.TypeSelf(),
                                [&](const TypeInfo& type, void*) { any = any || !type.cloneHooks.empty(); });
    if (!any) return;
    // Reading a pointer adjustment off the original changes nothing in it.
    const std::vector<void*> from = Levels(const_cast<Component&>(original));
    std::size_t level = 0;
    copy.GetType().ForEachLevel(copy.TypeSelf(), [&](const TypeInfo& type, void* to) {
        for (const auto& hook : type.cloneHooks) hook(to, from[level]);
        ++level;
    });
}

}  // namespace

Object* ObjectCloner::Clone(const Object& original, Transform* parent) {
    World& world = original.world();
    if (original.IsDestroyed()) {
        Logger::Instance().Write(LogType::Error,
                                 "cannot clone '" + original.Path() + "': it is being destroyed");
        return nullptr;
    }
    std::vector<Node> nodes;
    Collect(original, -1, nodes);
    const std::string who = "clone of '" + original.Path() + "'";
    AssetDatabase* assets = &world.engine().assets();

    CopyLinks links;
    WriteContext out(who, assets);
    out.links = &links;
    for (std::size_t i = 0; i < nodes.size(); ++i)
        out.objectIds[nodes[i].source] = static_cast<std::int64_t>(i + 1);
    out.nextId = static_cast<std::int64_t>(nodes.size() + 1);

    // The objects, asleep until the whole copy is made.
    for (Node& node : nodes) {
        const Object& src = *node.source;
        Transform* at =
            node.parent < 0 ? parent : &nodes[static_cast<std::size_t>(node.parent)].copy->transform();
        Object* copy = world.CreateObject(src.name(), at);
        world.Hold(*copy);
        copy->SetTag(src.tag());
        copy->SetLayer(src.layer());
        Transform& t = copy->transform();
        t.SetLocalPosition(src.transform().localPosition());
        t.SetLocalRotation(src.transform().localRotation());
        t.SetLocalScale(src.transform().localScale());
        copy->SetActive(src.activeSelf());
        node.copy = copy;
    }

    std::vector<Part> parts;
    for (const Node& node : nodes) {
        for (const auto& c : node.source->components()) {
            if (c->IsDestroyed()) continue;
            const TypeInfo& type = c->GetType();
            const std::string place = "object '" + node.source->Path() + "' component '" + type.name + "'";
            Component* made = type.createComponent ? node.copy->AddComponent(type) : nullptr;
            if (made && typeid(*made) != typeid(*c)) {
                world.DestroyImmediate(made);
                made = nullptr;
            }
            if (!made) {
                Logger::Instance().Write(
                    LogType::Error, who + ": " + place + ": its class is not registered and cannot be made");
                continue;
            }
            made->SetEnabled(c->enabled());
            parts.push_back({c.get(), made, place});
        }
    }

    // Values are written from every original first, so that every reference has its id, then read
    // into the copies: ids of the tree are the copies, the others the objects outside.
    std::vector<Json> values(parts.size());
    for (std::size_t i = 0; i < parts.size(); ++i) {
        out.place = parts[i].place;
        // Writing reads the original only; TypeSelf just adjusts the pointer.
        Component& source = const_cast<Component&>(*parts[i].source);
        WriteFields(values[i], source.TypeSelf(), source.GetType(), out);
    }
    LoadContext in(who, assets);
    in.links = &links;
    for (std::size_t i = 0; i < nodes.size(); ++i)
        in.objectsById[static_cast<std::int64_t>(i + 1)] = nodes[i].copy;
    for (const auto& [id, obj] : links.outside) in.objectsById[id] = obj;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        Component& copy = *parts[i].copy;
        in.place = parts[i].place;
        ReadFields(values[i], copy.TypeSelf(), copy.GetType(), in);
        RunCloneHooks(copy, *parts[i].source);
    }

    // Awake once whole, parents before children, like an instantiated prefab.
    std::vector<Ref<Object>> copies;
    for (const Node& node : nodes) copies.emplace_back(node.copy);
    for (std::size_t i = copies.size(); i-- > 1;) {
        if (Object* o = copies[i].get()) world.Release(*o);
    }
    if (Object* root = copies.front().get()) {
        world.Release(*root);
        return root;
    }
    return nullptr;
}

}  // namespace engine
