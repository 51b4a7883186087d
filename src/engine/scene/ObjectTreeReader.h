#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class AssetDatabase;
class Component;
class LoadContext;
class Prefab;
class Object;
class Transform;
class World;
using Json = nlohmann::ordered_json;

// Builds objects from the JSON tree of a scene or prefab:
//   {"id": 1, "name": "Cube", "tag": "Untagged", "layer": 0, "active": true,
//    "position": [x, y, z], "rotation": [x, y, z] or z, "scale": [x, y, z],
//    "components": [{"type": "Camera", "enabled": true, ...fields}],
//    "children": [...], "prefab": "Props/Door"}
// Objects are made held (not yet awake); fields are read once every object of the file exists, so
// references by id resolve; Finish then wakes the roots.
class ObjectTreeReader {
public:
    ObjectTreeReader(World& world, AssetDatabase& assets, LoadContext& ctx);

    // Checks the shape of a tree without making anything; false (with errors in ctx) when malformed.
    static bool Validate(const Json& entry, LoadContext& ctx, int depth = 0);

    // Makes one entry and its subtree under `parent`; null when malformed (nothing is left behind).
    Object* Build(const Json& entry, Transform* parent);
    // Reads every component's fields, then wakes the roots that were built.
    void Finish();
    // Reads every component's fields and leaves the roots asleep (for checking a file: Abandon after).
    void ReadPendingFields();
    /// After ReadPendingFields, before anything wakes: checks every component the file itself gives
    /// (required fields left unset, the checks its type declares), reported through the file's context.
    /// Components of nested prefabs are their own files' to check.
    void CheckComponents();
    // Removes every root built so far (used when a later part of the file fails).
    void Abandon();

private:
    Object* BuildEntry(const Json& entry, Transform* parent, LoadContext& ctx, int prefabDepth);
    void ApplyObjectMembers(const Json& entry, Object& obj);

    World& world_;
    AssetDatabase& assets_;
    LoadContext& ctx_;
    std::vector<Object*> roots_;
    struct Pending {
        Component* component;
        const Json* fields;
        std::string place;
        LoadContext* ctx;
    };
    std::vector<Pending> pending_;
    std::vector<Pending> read_;  // read, for CheckComponents
    std::vector<std::unique_ptr<LoadContext>> nestedContexts_;
    std::vector<std::shared_ptr<Prefab>> keepAlive_;
};

}  // namespace engine
