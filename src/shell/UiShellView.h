#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "shell/ShellView.h"

namespace engine {
class Button;
class Object;
class Text;
}  // namespace engine

namespace shell {

// The on-screen side of the shell, built from UI objects on one canvas that is kept across scene loads
// and drawn above everything else. It runs on unscaled time, so a paused game (time scale 0) does not
// stop a toast or an advert.
//   Toast: a text near the bottom of the screen, shown for kToastSeconds; a new message replaces it.
//   Advert: a dark full-screen panel with the title "Advert <placement>", the remaining whole seconds
//   and a close button. Reaching 0 reports watched, the close button reports cancelled; either way the
//   panel closes and the callback runs exactly once. A new advert over a shown one cancels the old one,
//   and so does the overlay's destruction.
class UiShellOverlay : public engine::Component {
    RV_COMPONENT(UiShellOverlay, engine::Component)
public:
    static constexpr double kToastSeconds = 2.0;
    static constexpr int kSortingOrder = 32000;

    void ShowToast(const std::string& text);
    void ShowAdvert(const std::string& title, double seconds, std::function<void(bool watched)> finished);

    bool toastShown() const;
    bool advertShown() const;
    engine::Text* toastText() const { return toastText_.get(); }
    engine::Text* advertTitle() const { return title_.get(); }
    engine::Text* countdownText() const { return countdown_.get(); }
    engine::Button* closeButton() const { return close_.get(); }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Build();
    void UpdateCountdown(double now);
    void CloseAdvert(bool watched);
    static double Now();

    engine::Ref<engine::Object> toast_;
    engine::Ref<engine::Text> toastText_;
    engine::Ref<engine::Object> advert_;
    engine::Ref<engine::Text> title_;
    engine::Ref<engine::Text> countdown_;
    engine::Ref<engine::Button> close_;
    double toastUntil_ = 0.0;
    double advertEnd_ = 0.0;
    std::function<void(bool watched)> finished_;
};

// The shell view on the running engine's UI: it makes its overlay object in the current engine's world
// when first used (again if that object was removed) and removes it when destroyed. Without a running
// engine a message is only logged and an advert reports cancelled.
class UiShellView final : public ShellView {
public:
    UiShellView() = default;
    ~UiShellView() override;
    UiShellView(const UiShellView&) = delete;
    UiShellView& operator=(const UiShellView&) = delete;

    void ShowMessage(const std::string& text) override;
    void ShowAdvert(AdvertKind kind, const std::string& placement, double seconds,
                    std::function<void(bool watched)> finished) override;

    // The overlay, made if missing; null without a running engine.
    UiShellOverlay* overlay();

    static constexpr const char* kObjectName = "ShellView";

private:
    engine::Ref<UiShellOverlay> overlay_;
};

}  // namespace shell
