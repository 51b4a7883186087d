#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "skeleton/BoneData.h"
#include "skeleton/SlotData.h"

namespace engine {
class AssetDatabase;
}  // namespace engine

namespace skeleton {

class Animation;
class Atlas;

// The setup pose, slots, attachments and animations of a skeleton: the asset "A/B" is
// assets/A/B.skeleton.json (format in src/skeleton/FORMAT.md). A file with any problem is not loaded;
// every problem is logged as "<file>: <place>: <problem>".
class SkeletonData {
public:
    static constexpr const char* kAssetKind = "SkeletonData";

    // Loads (or takes from the cache) the skeleton of that name with its atlas; null, logged, when
    // either is missing or bad.
    static std::shared_ptr<SkeletonData> Load(engine::AssetDatabase& db, std::string_view name);
    // Reads a skeleton from text; `file` names it in messages; the atlas comes from `db`. Not cached.
    static std::shared_ptr<SkeletonData> Parse(std::string_view text, const std::string& file,
                                               std::string name, engine::AssetDatabase& db);

    const std::string& name() const { return name_; }
    // The factor every length of the file was multiplied by as it was read.
    float scale() const { return scale_; }
    const std::shared_ptr<const Atlas>& atlas() const { return atlas_; }

    // Parents before their children.
    const std::vector<BoneData>& bones() const { return bones_; }
    // In draw order.
    const std::vector<SlotData>& slots() const { return slots_; }
    const std::vector<std::shared_ptr<const Animation>>& animations() const { return animations_; }

    // Null (or -1) when there is none of that name.
    const BoneData* FindBone(std::string_view bone) const;
    int FindBoneIndex(std::string_view bone) const;
    const SlotData* FindSlot(std::string_view slot) const;
    int FindSlotIndex(std::string_view slot) const;
    std::shared_ptr<const Animation> FindAnimation(std::string_view animation) const;
    // Whether the animation is one of this skeleton's own.
    bool Owns(const Animation& animation) const;

private:
    friend class SkeletonDataReader;
    std::string name_;
    float scale_ = 1.0f;
    std::shared_ptr<const Atlas> atlas_;
    std::vector<BoneData> bones_;
    std::vector<SlotData> slots_;
    std::vector<std::shared_ptr<const Animation>> animations_;
};

}  // namespace skeleton
