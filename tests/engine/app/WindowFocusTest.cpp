// Window focus and minimise events reach the components as focus and pause changes.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/render/Letterbox.h"
#include "engine/render/WindowInput.h"
#include "support/EngineHarness.h"

namespace engine {

// Records the application events it hears.
class AppEventProbe : public Component {
    // Both handlers are overrides the engine calls. The test itself never calls them, so an entry
    // in the list shows that the event travelled the whole way from the window input to the
    // component.
    RV_COMPONENT(AppEventProbe, Component)
public:
    // Kept in arrival order, so one comparison checks which events came, their order and how
    // often.
    std::vector<std::string> heard;
    void OnApplicationFocus(bool hasFocus) override { heard.push_back(hasFocus ? "focus" : "blur"); }
    void OnApplicationPause(bool paused) override { heard.push_back(paused ? "pause" : "resume"); }
};
RV_REGISTER_TYPE(AppEventProbe)
void AppEventProbe::Describe(TypeBuilder<AppEventProbe>&) {}

namespace {

// The event starts zeroed, so the fields not set here, such as the window id, are 0 rather than
// stack garbage.
SDL_Event WindowEvent(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    return e;
}

TEST(WindowFocus, FocusAndMinimiseReachActiveComponentsInEveryScene) {
    testing_support::EngineHarness h;
    World& world = h.engine().world();
    AppEventProbe* inScene = world.CreateObject("inScene")->AddComponent<AppEventProbe>();
    Object* keptObject = world.CreateObject("kept");
    world.DontDestroyOnLoad(keptObject);
    AppEventProbe* kept = keptObject->AddComponent<AppEventProbe>();
    Object* asleep = world.CreateObject("asleep");
    AppEventProbe* inactive = asleep->AddComponent<AppEventProbe>();
    // Switched off after the probe is added but before the first event, so an empty list means
    // that the events passed it by.
    asleep->SetActive(false);
    AppEventProbe* disabled = world.CreateObject("disabled")->AddComponent<AppEventProbe>();
    disabled->SetEnabled(false);

    WindowInput input(Letterbox(720, 1280, 720, 1280));
    // Six events go in and four are expected: the second FOCUS_LOST and the second RESTORED change
    // nothing, so they must not be heard again.
    for (Uint8 event : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED,
                        SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_RESTORED}) {
        input.Handle(WindowEvent(event), h.engine());
    }
    const std::vector<std::string> expected{"blur", "focus", "pause", "resume"};
    EXPECT_EQ(inScene->heard, expected);
    EXPECT_EQ(kept->heard, expected) << "objects kept across scene loads hear them too";
    EXPECT_TRUE(inactive->heard.empty());
    EXPECT_TRUE(disabled->heard.empty());
}

}  // namespace
}  // namespace engine
