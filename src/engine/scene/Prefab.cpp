/*
 * Loads prefab files through the asset cache and makes live copies of them or of existing objects.
 * Load hands out one shared, already validated tree, which Instantiate only reads, building new
 * objects from it through an ObjectTreeReader each time. Copying a live object takes no file and
 * goes to ObjectCloner.
 */
#include "engine/scene/Prefab.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/LoadContext.h"
#include "engine/core/Logger.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/scene/ObjectCloner.h"
#include "engine/scene/ObjectTreeReader.h"
#include "engine/util/JsonUtil.h"

namespace engine {

Prefab::Prefab(std::string name, std::unique_ptr<Json> tree, std::string file)
    : name_(std::move(name)), tree_(std::move(tree)), file_(std::move(file)) {}

Prefab::~Prefab() = default;

std::shared_ptr<Prefab> Prefab::Load(AssetDatabase& db, std::string_view name) {
    if (auto cached = db.Cached<Prefab>(kAssetKind, name)) return cached;
    auto tree = std::make_unique<Json>();
    auto file = db.ReadJson(kAssetKind, name, ".prefab.json", *tree);
    if (!file) return nullptr;
    LoadContext ctx(file->string(), &db);
    if (!ObjectTreeReader::Validate(*tree, ctx)) return nullptr;
    auto prefab = std::make_shared<Prefab>(std::string(name), std::move(tree), file->string());
    // Stored only after validation, so a missing or malformed file is not cached and the next Load
    // reads it again.
    db.Store(kAssetKind, name, prefab);
    return prefab;
}

Object* Prefab::Instantiate(const Prefab& prefab, Transform* parent) {
    Engine& e = Engine::Get();
    // The reader keeps a reference to this context, so it is declared first and outlives the
    // reader.
    LoadContext ctx(prefab.file(), &e.assets());
    ObjectTreeReader reader(e.world(), e.assets(), ctx);
    Object* root = reader.Build(prefab.tree(), parent);
    if (!root) {
        reader.Abandon();
        return nullptr;
    }
    reader.Finish();
    return root;
}

Object* Prefab::Instantiate(const Object& original, Transform* parent) {
    return ObjectCloner::Clone(original, parent);
}

}  // namespace engine
