#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>

#include "engine/input/InputSource.h"
#include "engine/math/Vector2.h"
#include "engine/render/Letterbox.h"

union SDL_Event;

namespace engine {

class InputState;
class PlatformWindow;

// The window's events into the engine, at the start of each frame: the left mouse button and motion
// as finger 0, touch fingers as fingers 1, 2, ... (the lowest free number while a finger is down), in
// logical pixels (origin bottom-left, y up) through the window's letterbox; focus gained and lost to
// Engine::SetFocus (a lost focus lifts every held key); minimised and restored to Engine::SetPaused; a
// close request to Engine::Quit. Keys the engine knows (KeyCode) go down and up by the character they
// type; their repeats are not new downs. Typed text goes to InputState::PushText, with a backspace as
// "\b" and return as "\n" (repeated while held).
// A second finger for the mouse: a right-button press puts a finger down at the pointer (the lowest
// free number, like a touch) and leaves it there, whatever the mouse does next, until the next
// right-button press lifts it where it was; the left button goes on working as finger 0.
class WindowInput : public InputSource {
public:
    explicit WindowInput(std::shared_ptr<PlatformWindow> window);
    // Without a window: events map through a fixed letterbox (tests).
    explicit WindowInput(Letterbox letterbox);

    void Poll(Engine& engine) override;
    void Handle(const SDL_Event& event, Engine& engine);

private:
    Letterbox CurrentLetterbox() const;
    int FingerFor(std::int64_t touchFinger, bool allocate);
    int FreeFinger() const;
    void ToggleHeldFinger(Vector2 at, InputState& input);

    std::shared_ptr<PlatformWindow> window_;
    std::optional<Letterbox> fixed_;
    std::map<std::int64_t, int> fingers_;
    bool mouseDown_ = false;
    struct HeldFinger {
        int id;
        Vector2 position;
    };
    std::optional<HeldFinger> held_;  // the right button's finger while it is down
};

}  // namespace engine
