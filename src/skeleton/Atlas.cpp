/*
 * Turns atlas JSON into a picture with named, bounds-checked regions. Load and Parse differ in
 * where the text comes from and whether the result is cached; both hand the parsed JSON to
 * FromJson, which loads the picture first and then passes it to ReadRegion as the limit for each
 * rectangle. Problems gather in one LoadContext, whose `place` says which region a message is
 * about. A bad region does not stop the loop, so one run reports on the later regions too, and the
 * atlas is built only if nothing failed.
 */
#include "skeleton/Atlas.h"

#include <algorithm>
#include <set>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/LoadContext.h"
#include "engine/core/Logger.h"
#include "engine/render/Texture2D.h"
#include "engine/util/JsonUtil.h"

namespace skeleton {

namespace {

using engine::Json;

constexpr std::string_view kRegionMembers[] = {"name", "x", "y", "w", "h"};

// False both when the key is absent and when ToInt refuses the value, so the caller needs one
// message for either case.
bool WholeNumber(const Json& region, const char* key, int& out) {
    auto it = region.find(key);
    return it != region.end() && engine::JsonUtil::ToInt(*it, out);
}

// One entry of "regions"; false (reported) when it is not usable.
bool ReadRegion(const Json& entry, const engine::Texture2D& texture, AtlasRegion& out,
                engine::LoadContext& ctx) {
    if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string() ||
        entry["name"].get_ref<const std::string&>().empty()) {
        ctx.Error("a region is {\"name\", \"x\", \"y\", \"w\", \"h\"} with a non-empty name");
        return false;
    }
    out.name = entry["name"].get<std::string>();
    // Replaces the index set by FromJson, so later messages, including the duplicate one, give the
    // region's name.
    ctx.place = "region '" + out.name + "'";
    for (auto it = entry.begin(); it != entry.end(); ++it) {
        if (std::find(std::begin(kRegionMembers), std::end(kRegionMembers), it.key()) ==
            std::end(kRegionMembers)) {
            ctx.Error("unknown member '" + it.key() + "'");
            return false;
        }
    }
    if (!WholeNumber(entry, "x", out.x) || !WholeNumber(entry, "y", out.y) ||
        !WholeNumber(entry, "w", out.width) || !WholeNumber(entry, "h", out.height) || out.width <= 0 ||
        out.height <= 0) {
        ctx.Error("\"x\", \"y\", \"w\" and \"h\" are whole pixels, \"w\" and \"h\" above 0");
        return false;
    }
    // Subtracting the size, already known to be above 0, avoids the overflow that x + width could
    // hit with huge values. In a picture 64 wide, a region with w 32 may start at x 32 but not 33;
    // with w 100 the limit is -36, so no x passes.
    if (out.x < 0 || out.y < 0 || out.x > texture.width() - out.width ||
        out.y > texture.height() - out.height) {
        ctx.Error("the rectangle leaves the " + std::to_string(texture.width()) + " x " +
                  std::to_string(texture.height()) + " picture");
        return false;
    }
    return true;
}

std::shared_ptr<Atlas> FromJson(const Json& j, const std::string& file, std::string name,
                                engine::AssetDatabase& db) {
    engine::LoadContext ctx(file, &db);
    if (!j.is_object() || !j.contains("texture") || !j["texture"].is_string() || !j.contains("regions") ||
        !j["regions"].is_array()) {
        ctx.Error("an atlas is {\"texture\": picture name, \"regions\": [...]}");
        return nullptr;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        // Reading goes on after this error; the failed() check at the end turns the atlas down.
        if (it.key() != "texture" && it.key() != "regions") ctx.Error("unknown member '" + it.key() + "'");
    }
    const std::string textureName = j["texture"].get<std::string>();
    std::shared_ptr<engine::Texture2D> texture = engine::Texture2D::Load(db, textureName);
    if (!texture) {
        ctx.Error("the picture '" + textureName + "' is missing");
        return nullptr;
    }
    std::vector<std::shared_ptr<const AtlasRegion>> regions;
    std::set<std::string, std::less<>> names;
    const Json& list = j["regions"];
    for (std::size_t i = 0; i < list.size(); ++i) {
        AtlasRegion region;
        ctx.place = "region " + std::to_string(i);
        if (!ReadRegion(list[i], *texture, region, ctx)) continue;
        if (!names.insert(region.name).second) {
            ctx.Error("a second region of this name");
            continue;
        }
        // Each region shares ownership of the picture, so a region kept by a caller stays drawable
        // after its atlas is gone.
        region.texture = texture;
        regions.push_back(std::make_shared<const AtlasRegion>(std::move(region)));
    }
    ctx.place.clear();
    if (ctx.failed()) return nullptr;
    return std::make_shared<Atlas>(std::move(name), std::move(texture), std::move(regions));
}

}  // namespace

Atlas::Atlas(std::string name, std::shared_ptr<engine::Texture2D> texture,
             std::vector<std::shared_ptr<const AtlasRegion>> regions)
    : name_(std::move(name)), texture_(std::move(texture)), regions_(std::move(regions)) {}

std::shared_ptr<Atlas> Atlas::Load(engine::AssetDatabase& db, std::string_view name) {
    if (auto cached = db.Cached<Atlas>(kAssetKind, name)) return cached;
    Json j;
    auto file = db.ReadJson(kAssetKind, name, ".atlas.json", j);
    if (!file) return nullptr;
    auto atlas = FromJson(j, file->string(), std::string(name), db);
    // Only a successful atlas is stored, so a failed name is read again on the next call.
    if (atlas) db.Store(kAssetKind, name, atlas);
    return atlas;
}

std::shared_ptr<Atlas> Atlas::Parse(std::string_view text, const std::string& file, std::string name,
                                    engine::AssetDatabase& db) {
    Json j;
    std::string error;
    if (!engine::JsonUtil::Parse(text, j, error)) {
        engine::Logger::Instance().Write(engine::LogType::Error, file + ": " + error);
        return nullptr;
    }
    return FromJson(j, file, std::move(name), db);
}

// Linear search by exact name. FromJson refuses duplicates, but the constructor does not check, so
// there the first match wins.
std::shared_ptr<const AtlasRegion> Atlas::FindRegion(std::string_view regionName) const {
    for (const auto& r : regions_) {
        if (r->name == regionName) return r;
    }
    return nullptr;
}

}  // namespace skeleton
