/*
 * Gets a skeleton by asset name or from text and looks up its parts by name. Load and Parse both
 * end in SkeletonDataReader, which fills the private lists; only Load goes through the asset
 * cache. The lookups scan those lists from the front and hand out indices, pointers into them or
 * shared animations.
 */
#include "skeleton/SkeletonData.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Logger.h"
#include "engine/util/JsonUtil.h"
#include "skeleton/Animation.h"
#include "skeleton/SkeletonDataReader.h"

namespace skeleton {

std::shared_ptr<SkeletonData> SkeletonData::Load(engine::AssetDatabase& db, std::string_view name) {
    if (auto cached = db.Cached<SkeletonData>(kAssetKind, name)) return cached;
    engine::Json j;
    auto file = db.ReadJson(kAssetKind, name, ".skeleton.json", j);
    if (!file) return nullptr;
    auto data = SkeletonDataReader::Read(j, file->string(), std::string(name), db);
    // Only a good skeleton is stored, so after a failed read nothing is cached here and the next
    // Load tries the file again.
    if (data) db.Store(kAssetKind, name, data);
    return data;
}

std::shared_ptr<SkeletonData> SkeletonData::Parse(std::string_view text, const std::string& file,
                                                  std::string name, engine::AssetDatabase& db) {
    engine::Json j;
    std::string error;
    if (!engine::JsonUtil::Parse(text, j, error)) {
        engine::Logger::Instance().Write(engine::LogType::Error, file + ": " + error);
        return nullptr;
    }
    return SkeletonDataReader::Read(j, file, std::move(name), db);
}

const BoneData* SkeletonData::FindBone(std::string_view bone) const {
    const int i = FindBoneIndex(bone);
    // The reader gives each bone its position in the list as index, so the index can address
    // bones_ directly.
    return i < 0 ? nullptr : &bones_[static_cast<std::size_t>(i)];
}

int SkeletonData::FindBoneIndex(std::string_view bone) const {
    for (const auto& b : bones_) {
        if (b.name == bone) return b.index;
    }
    return -1;
}

const SlotData* SkeletonData::FindSlot(std::string_view slot) const {
    const int i = FindSlotIndex(slot);
    return i < 0 ? nullptr : &slots_[static_cast<std::size_t>(i)];
}

int SkeletonData::FindSlotIndex(std::string_view slot) const {
    for (const auto& s : slots_) {
        if (s.name == slot) return s.index;
    }
    return -1;
}

std::shared_ptr<const Animation> SkeletonData::FindAnimation(std::string_view animation) const {
    for (const auto& a : animations_) {
        if (a->name() == animation) return a;
    }
    return nullptr;
}

bool SkeletonData::Owns(const Animation& animation) const {
    for (const auto& a : animations_) {
        // Compares addresses, so an equally named animation of another skeleton does not count.
        if (a.get() == &animation) return true;
    }
    return false;
}

}  // namespace skeleton
