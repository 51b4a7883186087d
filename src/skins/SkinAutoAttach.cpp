/*
 * Dresses a skeleton in a skin by giving its slots attachments made from the regions of the skin's
 * atlas, matched by the last part of the region name. OnSkinChange picks the atlas and keeps it;
 * Dress applies it, also after each rebuild, which brings back the setup attachments. The list of
 * dressed slots carries over from one dressing to the next, so that slots the new atlas lacks can
 * be blanked.
 */
#include "skins/SkinAutoAttach.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/TypeBuilder.h"
#include "skeleton/Atlas.h"
#include "skeleton/Attachment.h"
#include "skeleton/RegionAttachment.h"
#include "skeleton/Skeleton.h"
#include "skeleton/SkeletonAnimation.h"
#include "skeleton/SkeletonData.h"
#include "skins/SkinConfig.h"
#include "skins/SkinManager.h"

namespace rv {

RV_REGISTER_TYPE(SkinAutoAttach)

void SkinAutoAttach::Describe(engine::TypeBuilder<SkinAutoAttach>& b) {
    b.Field("autoUpdate", &SkinAutoAttach::autoUpdate)
        .Field("forceSetSkin", &SkinAutoAttach::forceSetSkin)
        .Field("inheritProperties", &SkinAutoAttach::inheritProperties)
        .Method("OnSkinChange", &SkinAutoAttach::OnSkinChange);
}

namespace {

void AddOnce(std::vector<std::string>& list, std::string_view name) {
    if (std::find(list.begin(), list.end(), name) == list.end()) list.emplace_back(name);
}

std::shared_ptr<skeleton::Atlas> LoadAtlas(const std::string& name) {
    engine::Engine* engine = engine::Engine::Current();
    return engine ? skeleton::Atlas::Load(engine->assets(), name) : nullptr;
}

}  // namespace

SkinAutoAttach::SkinAutoAttach() = default;
SkinAutoAttach::~SkinAutoAttach() = default;

// Takes what follows the last underscore: "a_b_head" gives "head", and a name without one is used
// whole. The result is a view into regionName and lives no longer than its text.
std::string_view SkinAutoAttach::SlotNameOf(std::string_view regionName) {
    const auto underscore = regionName.find_last_of('_');
    return underscore == std::string_view::npos ? regionName : regionName.substr(underscore + 1);
}

void SkinAutoAttach::Start() {
    renderer_ = GetComponent<skeleton::SkeletonAnimation>();
    if (!renderer_) {
        engine::Debug::LogError("SkinAutoAttach on '" + gameObject().name() +
                                "' has no SkeletonAnimation to dress");
        return;
    }
    // Connected whether or not the skeleton is built yet: if it is not, OnSkinChange only keeps
    // the atlas and the later build dresses it.
    rebuildConnection_ = renderer_->OnRebuild.Connect([this](skeleton::SkeletonAnimation&) { Dress(); });
    OnSkinChange();
    SkinManager* manager = SkinManager::Instance();
    // A forced skin does not follow the manager's choice, so there is nothing to listen for.
    if (autoUpdate && manager && !forceSetSkin) {
        listened_ = manager;
        skinConnection_ = manager->OnUseSkinChange.Connect([this] { OnSkinChange(); });
    }
}

void SkinAutoAttach::OnDestroy() {
    // The handlers capture this, so both must be disconnected before the object goes.
    if (SkinManager* manager = listened_.get()) manager->OnUseSkinChange.Disconnect(skinConnection_);
    listened_.reset();
    if (skeleton::SkeletonAnimation* renderer = renderer_.get())
        renderer->OnRebuild.Disconnect(rebuildConnection_);
    renderer_.reset();
}

void SkinAutoAttach::OnSkinChange() {
    SkinManager* manager = SkinManager::Instance();
    if (!manager) return;
    const std::string key = forceSetSkin ? forceSetSkin->Key() : manager->UseSkin();
    atlas_ = LoadAtlas(SkinConfig::AtlasNameOf(key));
    if (renderer_ && renderer_->valid()) Dress();
}

void SkinAutoAttach::SeedFromReference() {
    if (!SkinManager::Instance()) return;
    skeleton::Skeleton& figure = *renderer_->skeleton();
    const auto reference = LoadAtlas(kReferenceAtlas);
    if (!reference) return;
    // Slots the reference atlas covers count as dressed before the first skin, so a skin without a
    // region for one of them blanks it.
    for (const auto& region : reference->regions()) {
        const std::string_view slot = SlotNameOf(region->name);
        if (figure.FindSlot(slot)) AddOnce(dressed_, slot);
    }
}

void SkinAutoAttach::Dress() {
    if (!renderer_ || !renderer_->valid()) return;
    skeleton::Skeleton& figure = *renderer_->skeleton();
    if (dressed_.empty()) SeedFromReference();
    // Without an atlas the slots and the dressed list stay as they are.
    if (!atlas_) return;

    previous_ = std::move(dressed_);
    dressed_.clear();
    const float scale = figure.data().scale();
    const auto blank = atlas_->FindRegion(kBlankRegion);

    for (const auto& region : atlas_->regions()) {
        const std::string_view slotName = SlotNameOf(region->name);
        skeleton::Slot* slot = figure.FindSlot(slotName);
        if (!slot) {
            if (region->name != kBlankRegion) {
                engine::Debug::LogError("No Slot: " + region->name + "===" + std::string(slotName));
            }
            continue;
        }
        if (slot->attachment() && inheritProperties) {
            slot->SetAttachment(slot->attachment()->CopyWithRegion(region, scale, true));
        } else {
            slot->SetAttachment(skeleton::RegionAttachment::FromRegion(region, scale));
        }
        AddOnce(dressed_, slotName);
        std::erase(previous_, slotName);
    }

    if (!blank && !previous_.empty()) {
        engine::Debug::LogWarning("skin atlas '" + atlas_->name() + "' has no region '" + kBlankRegion +
                                  "': the slots it does not dress show nothing");
    }
    // With head and hat dressed before and an atlas for head and cape, only hat is left here. It
    // stays in the list, so later dressings still cover it.
    for (const std::string& slotName : previous_) {
        skeleton::Slot* slot = figure.FindSlot(slotName);
        // A slot that shows nothing is already blank.
        if (slot && slot->attachment())
            slot->SetAttachment(slot->attachment()->CopyWithRegion(blank, scale, true));
        AddOnce(dressed_, slotName);
    }
    previous_.clear();
}

}  // namespace rv
