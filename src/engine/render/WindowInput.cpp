/*
 * Drains SDL's event queue and turns each event into a call on the engine or an entry pushed into
 * its input state. Poll only loops; Handle does the work for a single event, so it can also be fed
 * events directly. Positions pass through the current letterbox before they are pushed. Three
 * pieces of state carry over between events: whether the left button is down, the map from SDL
 * touch ids to finger numbers, and the finger held by the right button. The last two draw their
 * numbers from one pool that starts at 1.
 */
#include "engine/render/WindowInput.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/input/InputState.h"
#include "engine/render/PlatformWindow.h"

namespace engine {

namespace {

// The engine's key for an SDL key (by the character it types in the current layout); None for keys
// the engine does not report.
KeyCode KeyFor(SDL_Keycode sym) {
    // The offset from SDLK_a is added to KeyCode::A, so the letters must be consecutive in
    // KeyCode: SDLK_c gives A + 2. The digit and function key ranges below rely on the same order.
    if (sym >= SDLK_a && sym <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (sym - SDLK_a));
    if (sym >= SDLK_0 && sym <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (sym - SDLK_0));
    if (sym >= SDLK_F1 && sym <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (sym - SDLK_F1));
    switch (sym) {
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_RETURN:
        // Both enter keys become Return, so Handle types a newline for the keypad one as well.
        case SDLK_KP_ENTER: return KeyCode::Return;
        case SDLK_ESCAPE: return KeyCode::Escape;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        default: return KeyCode::None;
    }
}

}  // namespace

WindowInput::WindowInput(std::shared_ptr<PlatformWindow> window) : window_(std::move(window)) {}

WindowInput::WindowInput(Letterbox letterbox) : fixed_(letterbox) {}

// The fixed letterbox wins when there is one. A null window falls back to a 720 by 1280 letterbox,
// so mapping still works.
Letterbox WindowInput::CurrentLetterbox() const {
    if (fixed_) return *fixed_;
    return window_ ? window_->letterbox() : Letterbox(720, 1280, 720, 1280);
}

void WindowInput::Poll(Engine& engine) {
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) Handle(e, engine);
}

// Counts up from 1, since 0 belongs to the mouse, until a number is used neither by a touch nor by
// the held finger. With 1 and 3 in use it returns 2.
int WindowInput::FreeFinger() const {
    int id = 1;
    auto taken = [this](int n) {
        return (held_ && held_->id == n) ||
               std::any_of(fingers_.begin(), fingers_.end(), [n](const auto& kv) { return kv.second == n; });
    };
    while (taken(id)) ++id;
    return id;
}

// Only a finger going down may claim a number. A motion or release of an unknown touch gets -1,
// which Handle drops, so no finger moves or lifts without having gone down.
int WindowInput::FingerFor(std::int64_t touchFinger, bool allocate) {
    if (auto it = fingers_.find(touchFinger); it != fingers_.end()) return it->second;
    if (!allocate) return -1;
    const int id = FreeFinger();
    fingers_[touchFinger] = id;
    return id;
}

void WindowInput::ToggleHeldFinger(Vector2 at, InputState& input) {
    if (held_) {
        // The release uses the stored position, not `at`, and has to be pushed before the reset
        // that discards it.
        input.Push({PointerInput::Kind::Up, held_->id, held_->position});
        held_.reset();
        return;
    }
    held_ = HeldFinger{FreeFinger(), at};
    input.Push({PointerInput::Kind::Down, held_->id, at});
}

void WindowInput::Handle(const SDL_Event& e, Engine& engine) {
    InputState& input = engine.input();
    // Asked for anew on each event, so a window whose letterbox changes between events is mapped
    // with the current one.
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
                    input.ReleaseKeys();  // their releases go to another window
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
            // SDL can also report a touch as a mouse event; skipping those keeps one touch from
            // acting as finger 0 too.
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            const Vector2 p = box.ToLogical({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
            if (e.button.button == SDL_BUTTON_RIGHT) {
                if (down) ToggleHeldFinger(p, input);  // its release does nothing
                break;
            }
            // A press while already down, or a release without a press, changes nothing, so downs
            // and ups of finger 0 alternate.
            if (e.button.button != SDL_BUTTON_LEFT || down == mouseDown_) break;
            mouseDown_ = down;
            input.Push({down ? PointerInput::Kind::Down : PointerInput::Kind::Up, 0, p});
            break;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            const Vector2 p = box.ToLogical({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
            // Moves are pushed whether or not the button is down.
            input.Push({PointerInput::Kind::Move, 0, p});
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = e.type == SDL_KEYDOWN;
            const KeyCode key = KeyFor(e.key.keysym.sym);
            // Held keys repeat their down: a backspace or return is typed again, the key stays down.
            if (down && key == KeyCode::Backspace) input.PushText("\b");
            if (down && key == KeyCode::Return) input.PushText("\n");
            if (key != KeyCode::None && e.key.repeat == 0) input.PushKey({key, down});
            break;
        }
        case SDL_TEXTINPUT:
            input.PushText(e.text.text);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL gives touch positions as fractions of the window, so they are scaled to window
            // pixels first: 0.5 across a 720 wide window is 360.
            const Vector2 p = box.ToLogical({e.tfinger.x * static_cast<float>(box.windowWidth()),
                                             e.tfinger.y * static_cast<float>(box.windowHeight())});
            const int finger = FingerFor(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (finger < 0) break;
            PointerInput::Kind kind = e.type == SDL_FINGERDOWN ? PointerInput::Kind::Down
                                      : e.type == SDL_FINGERUP ? PointerInput::Kind::Up
                                                               : PointerInput::Kind::Move;
            input.Push({kind, finger, p});
            // Forgotten only after the release is pushed; from here the number is free for the
            // next touch.
            if (e.type == SDL_FINGERUP) fingers_.erase(e.tfinger.fingerId);
            break;
        }
        default:
            break;
    }
}

}  // namespace engine
