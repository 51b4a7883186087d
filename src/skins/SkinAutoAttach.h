#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace skeleton {
class Atlas;
class SkeletonAnimation;
}  // namespace skeleton

namespace rv {

class SkinConfig;
class SkinManager;

// Dresses the character figure's skeleton (the SkeletonAnimation on the same object) in a skin: the
// worn one, following its changes, or `forceSetSkin` when set. A skin is the atlas "Skin/" + key +
// "_Atlas"; each region dresses the slot named by the part of its name after the last underscore, and
// slots dressed before but not by this skin are blanked with the region "clothes000". The dressing is
// applied again after every rebuild of the skeleton; a skin chosen before the skeleton exists waits
// for its first build.
// Serialized: "autoUpdate" (true), "forceSetSkin" (a SkinConfig asset, or null), "inheritProperties"
// (true: a dressed slot keeps its previous picture's placement and size).
class SkinAutoAttach : public engine::Component {
    RV_COMPONENT(SkinAutoAttach, engine::Component)
public:
    static constexpr const char* kReferenceAtlas = "Skin/cloth01_Atlas";
    static constexpr const char* kBlankRegion = "clothes000";

    SkinAutoAttach();
    ~SkinAutoAttach() override;

    bool autoUpdate = true;
    std::shared_ptr<SkinConfig> forceSetSkin;
    bool inheritProperties = true;

    // Chooses the skin (forced, else worn), loads its atlas and dresses the skeleton when it is built.
    // Does nothing without a skin collection.
    void OnSkinChange();

    // The slot a region dresses: the part of its name after the last underscore, or the whole name.
    static std::string_view SlotNameOf(std::string_view regionName);

    // Slots whose pictures this component has set: the skin's own in atlas order, then the blanked ones.
    const std::vector<std::string>& dressedSlots() const { return dressed_; }
    // The atlas of the chosen skin; null when it is missing.
    const std::shared_ptr<skeleton::Atlas>& skinAtlas() const { return atlas_; }

    void Start() override;
    void OnDestroy() override;

private:
    void Dress();
    void SeedFromReference();

    engine::Ref<skeleton::SkeletonAnimation> renderer_;
    std::uint64_t rebuildConnection_ = 0;
    engine::Ref<SkinManager> listened_;
    std::uint64_t skinConnection_ = 0;
    std::vector<std::string> dressed_;
    std::vector<std::string> previous_;
    std::shared_ptr<skeleton::Atlas> atlas_;
};

}  // namespace rv
