#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace engine {
class Object;
class RectTransform;
}  // namespace engine

namespace rv {

class UIWindowBase;

class GuideMask;

// The first-launch tutorial, on the UI root. On the first villa visit, once the main menu is open,
// a guide mask points at its start button ("Btn_StartGame", found by name); pressing the button ends
// the step for good ("_GuideStartGame_" 1), a tap elsewhere on the cover only puts it away for the
// run. In the first level, when a tap mechanic waits and the player has not touched the screen for
// m_IdleSeconds, a pointing hand ("UI/Unit/GuideHand") taps on the things that can be tapped, one
// after another; the first press while such a mechanic runs ends that step for good
// ("_GuideFirstTap_" 1).
// Serialized: "m_IdleSeconds", "m_HandHopSeconds".
class GuideTutorial : public engine::Component {
    RV_COMPONENT(GuideTutorial, engine::Component)
public:
    static constexpr const char* kStartGameKey = "_GuideStartGame_";
    static constexpr const char* kFirstTapKey = "_GuideFirstTap_";
    static constexpr const char* kStartButtonName = "Btn_StartGame";
    static constexpr const char* kMaskAssetName = "UI/Unit/GuideMask";
    static constexpr const char* kHandAssetName = "UI/Unit/GuideHand";
    static constexpr const char* kVillaScene = "HouseScene";
    static constexpr float kHoleMargin = 24.0f;

    float m_IdleSeconds = 4.0f;
    float m_HandHopSeconds = 2.0f;

    // The mask showing now, or null.
    GuideMask* mask() const;
    // The hand showing now, or null.
    engine::Object* hand() const { return hand_.get(); }

    void Update() override;

private:
    void UpdateStartStep();
    void ShowStartMask(engine::Object& menu, engine::RectTransform& button);
    void FollowStartButton();
    void EndStartStep(bool stored);
    void UpdateTapStep();
    void ShowHand(const std::vector<engine::Vector2>& targets);
    void HideHand();

    engine::Ref<engine::Object> mask_;
    engine::Ref<engine::RectTransform> startButton_;
    engine::Ref<UIWindowBase> menu_;  // the window the mask lies over
    bool startDismissed_ = false;  // put away for this run
    double idleSince_ = 0.0;
    bool tapWaiting_ = false;
    engine::Ref<engine::Object> hand_;
    double handShownAt_ = 0.0;
};

}  // namespace rv
