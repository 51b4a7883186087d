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

    // The authored entry of `part`, an object inside an instance of the prefab asset `assetName` whose
    // root is `root`, as a prefab of its own: a live object cannot be copied, its entry can. The entry is
    // found by the part's place among its siblings on the way up to the root. Null with a reason when
    // the part is not below the root or the asset has no such entry.
    static std::shared_ptr<Prefab> EntryOf(AssetDatabase& db, std::string_view assetName, const Transform& root,
                                           const Object& part, std::string& error);

private:
    std::string name_;
    std::unique_ptr<Json> tree_;
    std::string file_;
};

}  // namespace engine
