#pragma once

#include <optional>

#include "engine/core/Ref.h"
#include "ui/UIWindowBase.h"

namespace engine {
class Image;
class Routine;
class Slider;
}  // namespace engine

namespace rv {

// The launch window: its bar fills over TOTAL_TIME seconds; once that time has passed and the tracking
// client runs, the consent gate lets it hand over to the first level or to the villa.
// Serialized: "Im_Logo", "m_Slider" and the window fields.
class UILaunchLoading : public UIWindowBase {
    RV_COMPONENT(UILaunchLoading, UIWindowBase)
public:
    static constexpr float TOTAL_TIME = 3.2f;
    // Stored 1 the first time the launch hands over; never reset.
    static constexpr const char* kFirstPlayKey = "_FirstPlay_";
    static constexpr const char* kHouseScene = "HouseScene";

    engine::Ref<engine::Image> Im_Logo;
    engine::Ref<engine::Slider> m_Slider;

    // A catalogue position the hand-over goes to as a first play would, whatever the game mode (set
    // from the command line); used once, then cleared.
    static std::optional<int> StartLevelOverride;

    // The hand-over. Game modes B and C: the villa once the first play is done, else the first catalogue
    // level started as a first play. Other modes: the player's current level through an invisible
    // loading screen, started as a first play on the first run.
    void DoCloseEvent();

    void Start() override;

private:
    engine::Routine Co_Loading();
};

}  // namespace rv
