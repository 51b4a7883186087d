/*
 * Loads data assets from JSON by creating an object of the registered type named in the file and
 * filling its fields. The asset enters the cache between those two steps, and a failure before
 * that point caches nothing, so the next request reads the file again.
 */
#include "engine/assets/DataAsset.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/core/LoadContext.h"
#include "engine/core/Logger.h"
#include "engine/core/TypeBuilder.h"
#include "engine/util/JsonUtil.h"

namespace engine {

RV_REGISTER_TYPE(DataAsset)

void DataAsset::Describe(TypeBuilder<DataAsset>&) {}

std::shared_ptr<DataAsset> DataAsset::Load(AssetDatabase& db, std::string_view name) {
    // During a circular load this can return an asset whose fields are still being read, so code
    // that runs while fields are read must not count on the referenced asset being complete.
    if (auto cached = db.Cached<DataAsset>(kAssetKind, name)) return cached;
    Json j;
    auto file = db.ReadJson(kAssetKind, name, ".asset.json", j);
    if (!file) return nullptr;
    LoadContext ctx(file->string(), &db);
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) {
        ctx.Error("a data asset is an object with a \"type\" name");
        return nullptr;
    }
    const std::string typeName = j["type"].get<std::string>();
    const TypeInfo* type = TypeRegistry::Instance().Find(typeName);
    // The name may belong to a registered type that is not a data asset; such a type has no
    // factory and is refused like an unknown one.
    if (!type || !type->createDataAsset) {
        ctx.Error("unknown data asset type '" + typeName + "'");
        return nullptr;
    }
    std::shared_ptr<DataAsset> asset = type->createDataAsset();
    asset->assetName_ = std::string(name);
    // Cached before its fields are read, so that assets that refer to each other load once each.
    db.Store(kAssetKind, name, asset);
    ReadFields(j, asset->TypeSelf(), *type, ctx, {"type"});
    return asset;
}

void DataAsset::ReportWrongType(std::string_view name, const std::string& wanted, const std::string& got) {
    Logger::Instance().Write(LogType::Error,
                             "asset '" + std::string(name) + "' is a " + got + ", not a " + wanted);
}

}  // namespace engine
