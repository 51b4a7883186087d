#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {
class Canvas;
class CanvasGroup;
class Graphic;
class Routine;
}  // namespace engine

namespace rv {

// Base of every window. When its object is created the window's canvas draws with its own sorting
// order: windows that are not static-depth go 10 above the open windows (50 for the first).
// A window with buttons that plays an opening clip takes no taps until the clip is over: the window
// manager starts that input guard (UIWindowInputGuard) once the opening callback has run.
// Serialized: "m_IsStaticDepth", "m_IsIncludeStaticDepth", "m_IsOnlySelfClose", "m_CloseClipName".
// Callable by name: "Close".
class UIWindowBase : public engine::Component {
    RV_COMPONENT(UIWindowBase, engine::Component)
public:
    static constexpr int kFirstDepth = 50;
    static constexpr int kDepthStep = 10;
    static constexpr float kMoveScaleSeconds = 0.5f;

    // Bound from the window's own object.
    engine::Ref<engine::Canvas> m_Canvas;
    engine::Ref<engine::CanvasGroup> m_CanvasGroup;
    // Keeps its authored sorting order and is skipped when a new window's depth is computed.
    bool m_IsStaticDepth = false;
    // A new window of this kind goes above every open window, static ones included.
    bool m_IsIncludeStaticDepth = false;
    // Not closed by CloseAllWindow.
    bool m_IsOnlySelfClose = false;
    // A clip of the window's Animation played on closing; destruction waits for its length.
    std::string m_CloseClipName;
    // Runs once the window has been destroyed after Close.
    std::function<void()> OnCloseOpen;

    bool IsStaticDepth() const { return m_IsStaticDepth; }
    bool IsOnlySelfClose() const { return m_IsOnlySelfClose; }
    // The canvas sorting order.
    int Depth() const;
    bool closing() const { return closing_; }

    // Leaves the window list, plays the closing clip when there is one, then destroys the window.
    // Overrides with a closing effect of their own call this once the effect is over.
    virtual void Close();
    // Canvas-group alpha 1 or 0.
    void Active(bool active);
    // The longest clip the window plays by itself now that it opens: the playing clips and the
    // default clips about to play automatically of its enabled, active animations; looping clips
    // are no opening. 0 without one.
    float OpeningClipSeconds();
    // Guards the window's buttons for OpeningClipSeconds (unscaled) when it has buttons and the clip
    // has a length; nothing otherwise. Called by the window manager after the opening callback.
    void StartInputGuard();
    // The input guard is up.
    bool inputGuarded() const;
    // Flies the window to a world position while shrinking it to nothing, then closes it. `mask` (when
    // given) is made transparent first. Runs on the fixed time step counted per frame.
    engine::Routine MoveScaleTo(engine::Vector3 position, engine::Graphic* mask);

    void Awake() final;
    void OnDestroy() final;

protected:
    // After the creation step.
    virtual void SuperAwake() {}
    // Before OnCloseOpen runs.
    virtual void SuperDestroy() {}

private:
    bool closing_ = false;
    engine::Ref<engine::Object> guard_;
};

}  // namespace rv
