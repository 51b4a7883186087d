/*
 * Drains SDL's event queue and turns it into engine input: pointer events pass through the current
 * letterbox into InputState as numbered fingers, while window events become focus, pause and quit
 * calls on the Engine. Poll hands each event to Handle, which does the translation. Finger 0 is
 * the left mouse button; touches and the finger held by the right button share the numbers from 1
 * up, so both are checked before a number is given out.
 */
#include "engine/render/WindowInput.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/input/InputState.h"
#include "engine/render/PlatformWindow.h"

namespace engine {

WindowInput::WindowInput(std::shared_ptr<PlatformWindow> window) : window_(std::move(window)) {}

WindowInput::WindowInput(Letterbox letterbox) : fixed_(letterbox) {}

Letterbox WindowInput::CurrentLetterbox() const {
    if (fixed_) return *fixed_;
    return window_ ? window_->letterbox() : Letterbox(720, 1280, 720, 1280);
}

void WindowInput::Poll(Engine& engine) {
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) Handle(e, engine);
}

int WindowInput::FreeFinger() const {
    int id = 1;
    // The search starts at 1, since 0 belongs to the mouse. With touches on 1 and 3 and nothing
    // held, the result is 2.
    auto taken = [this](int n) {
        return (held_ && held_->id == n) ||
               std::any_of(fingers_.begin(), fingers_.end(), [n](const auto& kv) { return kv.second == n; });
    };
    while (taken(id)) ++id;
    return id;
}

int WindowInput::FingerFor(std::int64_t touchFinger, bool allocate) {
    if (auto it = fingers_.find(touchFinger); it != fingers_.end()) return it->second;
    // A motion or release whose press was never seen gets -1, and Handle drops it instead of
    // inventing a finger.
    if (!allocate) return -1;
    const int id = FreeFinger();
    fingers_[touchFinger] = id;
    return id;
}

void WindowInput::ToggleHeldFinger(Vector2 at, InputState& input) {
    // `at` counts only for a press; the lift reuses the stored position.
    if (held_) {
        input.Push({PointerInput::Kind::Up, held_->id, held_->position});
        held_.reset();
        return;
    }
    held_ = HeldFinger{FreeFinger(), at};
    input.Push({PointerInput::Kind::Down, held_->id, at});
}

void WindowInput::Handle(const SDL_Event& e, Engine& engine) {
    InputState& input = engine.input();
    const Letterbox box = CurrentLetterbox();
    switch (e.type) {
        case SDL_QUIT:
            engine.Quit();
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    engine.SetFocus(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    engine.SetFocus(false);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    engine.SetPaused(true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    engine.SetPaused(false);
                    break;
                default:
                    break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // SDL can also report a touch as a mouse event with this id. The finger cases already
            // handle touches, so without this skip one touch would press finger 0 as well.
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            const Vector2 p = box.ToLogical({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
            if (e.button.button == SDL_BUTTON_RIGHT) {
                if (down) ToggleHeldFinger(p, input);  // its release does nothing
                break;
            }
            // A button event that repeats the known state is dropped, so Down and Up strictly
            // alternate for finger 0, starting with Down.
            if (e.button.button != SDL_BUTTON_LEFT || down == mouseDown_) break;
            mouseDown_ = down;
            input.Push({down ? PointerInput::Kind::Down : PointerInput::Kind::Up, 0, p});
            break;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            const Vector2 p = box.ToLogical({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
            input.Push({PointerInput::Kind::Move, 0, p});
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL gives touch positions as fractions of the window, so they are scaled to window
            // pixels first: 0.5 across a 720 pixel window becomes 360.
            const Vector2 p = box.ToLogical({e.tfinger.x * static_cast<float>(box.windowWidth()),
                                             e.tfinger.y * static_cast<float>(box.windowHeight())});
            const int finger = FingerFor(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (finger < 0) break;
            PointerInput::Kind kind = e.type == SDL_FINGERDOWN ? PointerInput::Kind::Down
                                      : e.type == SDL_FINGERUP ? PointerInput::Kind::Up
                                                               : PointerInput::Kind::Move;
            input.Push({kind, finger, p});
            // Frees the number for a later press; left in the map, it would stay taken.
            if (e.type == SDL_FINGERUP) fingers_.erase(e.tfinger.fingerId);
            break;
        }
        default:
            break;
    }
}

}  // namespace engine
