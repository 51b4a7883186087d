/*
 * Builds one frame's pointer state from the events queued since the last. BeginFrame ages the
 * known fingers, applies queued events, puts back those that must wait, and then derives the text,
 * mouse button flags and reported touches that the getters return until the next call.
 */
#include "engine/input/InputState.h"

#include <algorithm>

namespace engine {

Touch* InputState::FindFinger(int id) {
    for (auto& t : fingers_) {
        if (t.fingerId == id) return &t;
    }
    return nullptr;
}

void InputState::BeginFrame(float deltaTime) {
    // Fingers that ended last frame are gone; the rest hold still until an event says otherwise.
    std::erase_if(fingers_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (auto& t : fingers_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
        t.deltaTime = deltaTime;
    }
    std::vector<int> changed;   // fingers whose phase changed this frame
    std::vector<int> deferred;  // fingers with events kept for the next frame, in order
    auto has = [](const std::vector<int>& v, int f) { return std::find(v.begin(), v.end(), f) != v.end(); };
    std::deque<PointerInput> later;
    while (!queue_.empty()) {
        PointerInput e = queue_.front();
        queue_.pop_front();
        Touch* t = FindFinger(e.finger);
        bool ended = t && (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled);
        // Once one event of a finger waits, its later ones wait too, which keeps their order.
        // Down, Move, Up, Move applies the first two now and leaves Up and the last Move for the
        // next frame.
        if (has(deferred, e.finger) ||
            (has(changed, e.finger) && (e.kind != PointerInput::Kind::Move || ended))) {
            later.push_back(e);
            if (!has(deferred, e.finger)) deferred.push_back(e.finger);
            continue;
        }
        // Runs only for events applied now, so a deferred release does not move the mouse early.
        if (e.finger == 0) mousePosition_ = e.position;
        switch (e.kind) {
            case PointerInput::Kind::Down:
                if (t) break;  // already down
                fingers_.push_back({e.finger, e.position, {}, e.position, TouchPhase::Began, deltaTime, 1});
                changed.push_back(e.finger);
                break;
            case PointerInput::Kind::Move:
                if (!t) break;  // hover: only the mouse position moves
                // Several moves in one frame add up, and a finger that has just begun keeps its
                // Began phase.
                t->deltaPosition += e.position - t->position;
                t->position = e.position;
                if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
                break;
            case PointerInput::Kind::Up:
            case PointerInput::Kind::Cancel:
                if (!t) break;
                t->deltaPosition += e.position - t->position;
                t->position = e.position;
                t->phase = e.kind == PointerInput::Kind::Up ? TouchPhase::Ended : TouchPhase::Canceled;
                changed.push_back(e.finger);
                break;
        }
    }
    // Deferred events go to the front of the next frame, since later Push calls append behind
    // them.
    queue_ = std::move(later);
    inputString_ = std::move(pendingText_);
    pendingText_.clear();

    const Touch* mouse = FindFinger(0);
    mouseDown_ = mouse && mouse->phase == TouchPhase::Began;
    mouseUp_ = mouse && (mouse->phase == TouchPhase::Ended || mouse->phase == TouchPhase::Canceled);
    // Held is true from the press frame on and already false in the release frame.
    mouseHeld_ = mouse && !mouseUp_;

    reported_.clear();
    if (multiTouchEnabled) {
        reported_ = fingers_;
    } else if (!fingers_.empty()) {
        // The front finger is the one that has been down longest.
        reported_.push_back(fingers_.front());
    }
}

bool InputState::GetMouseButton(int button) const { return button == 0 && mouseHeld_; }
bool InputState::GetMouseButtonDown(int button) const { return button == 0 && mouseDown_; }
bool InputState::GetMouseButtonUp(int button) const { return button == 0 && mouseUp_; }

}  // namespace engine
