#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "skeleton/AtlasRegion.h"

namespace engine {
class AssetDatabase;
class Texture2D;
}  // namespace engine

namespace skeleton {

// A picture and its named regions in a fixed order: the asset "A/B" is assets/A/B.atlas.json,
//   {"texture": "Texture/Figure", "regions": [{"name": "head", "x": 0, "y": 0, "w": 32, "h": 32}, ...]}
// (format in src/skeleton/FORMAT.md). An atlas with any problem is not loaded; every problem is logged.
class Atlas {
public:
    static constexpr const char* kAssetKind = "SkeletonAtlas";

    Atlas(std::string name, std::shared_ptr<engine::Texture2D> texture,
          std::vector<std::shared_ptr<const AtlasRegion>> regions);

    // Loads (or takes from the cache) the atlas of that name; null, logged, when it is missing or bad.
    static std::shared_ptr<Atlas> Load(engine::AssetDatabase& db, std::string_view name);
    // Reads an atlas from text; `file` names it in messages. Not cached.
    static std::shared_ptr<Atlas> Parse(std::string_view text, const std::string& file, std::string name,
                                        engine::AssetDatabase& db);

    const std::string& name() const { return name_; }
    const std::shared_ptr<engine::Texture2D>& texture() const { return texture_; }
    // In the order the file lists them.
    const std::vector<std::shared_ptr<const AtlasRegion>>& regions() const { return regions_; }
    // Null when there is no region of that name.
    std::shared_ptr<const AtlasRegion> FindRegion(std::string_view regionName) const;

private:
    std::string name_;
    std::shared_ptr<engine::Texture2D> texture_;
    std::vector<std::shared_ptr<const AtlasRegion>> regions_;
};

}  // namespace skeleton
