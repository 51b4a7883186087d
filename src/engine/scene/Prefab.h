#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class AssetDatabase;
class Object;
class Transform;
using Json = nlohmann::ordered_json;

// A tree of objects stored as "<name>.prefab.json" (windows, props), instantiated on demand.
class Prefab {
public:
    static constexpr const char* kAssetKind = "Prefab";
    Prefab(std::string name, std::unique_ptr<Json> tree, std::string file);
    ~Prefab();

    const std::string& name() const { return name_; }
    const std::string& file() const { return file_; }
    const Json& tree() const { return *tree_; }

    static std::shared_ptr<Prefab> Load(AssetDatabase& db, std::string_view name);

    // A new copy under `parent` (or a root of the active scene): awake and enabled once whole.
    // Null when the prefab's tree is malformed; nothing of it is left behind then.
    static Object* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
    /// A copy of the live object `original` and its children under `parent` (or a root of the active
    /// scene), with the current values of every component's fields; references inside the tree point at
    /// the copies, those outside it stay. Awake and enabled once whole. See ObjectCloner.
    static Object* Instantiate(const Object& original, Transform* parent = nullptr);

private:
    std::string name_;
    std::unique_ptr<Json> tree_;
    std::string file_;
};

}  // namespace engine
