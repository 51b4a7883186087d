#pragma once

#include "engine/core/Component.h"
#include "engine/core/Signal.h"

namespace rv {

// Base of the application's root object. Creating it fixes 60 frames a second, makes it the single
// application instance and keeps it across scene loads; a second one is refused and removed.
class ZephApplication : public engine::Component {
    RV_COMPONENT(ZephApplication, engine::Component)
public:
    static constexpr int kTargetFrameRate = 60;

    // The application object; null before it exists and after it is gone.
    static ZephApplication* instance();

    // Raised when the app goes to the background and when it comes back.
    engine::Signal<> onApplicationDidEnterBackground;
    engine::Signal<> onApplicationWillEnterForeground;

    void Awake() final;
    // Derived classes that override these call the base first.
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

protected:
    // The derived application's creation work; runs once, after the base creation step.
    virtual void SuperOnAwake() {}
};

}  // namespace rv
