/*
 * Turns queued raw pointer, key and text events into a state that stays fixed for one frame.
 * BeginFrame drains the queues, and an event that would change a finger or key a second time in
 * the frame waits for the next one, so a quick tap still shows both its down and its up. The mouse
 * is finger 0, and its button state is derived from that finger's phase.
 */
#include "engine/input/InputState.h"

#include <algorithm>

namespace engine {

// The pointer leads into fingers_, so it is valid only until that vector is next changed.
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
        // Down, up, down queued together give Began in this frame, Ended in the next and Began
        // again in the third. A move right after a down is still applied at once.
        if (has(deferred, e.finger) ||
            (has(changed, e.finger) && (e.kind != PointerInput::Kind::Move || ended))) {
            later.push_back(e);
            if (!has(deferred, e.finger)) deferred.push_back(e.finger);
            continue;
        }
        // Set after the deferral check, so a waiting event does not move the mouse early.
        if (e.finger == 0) mousePosition_ = e.position;
        switch (e.kind) {
            case PointerInput::Kind::Down:
                if (t) break;  // already down
                fingers_.push_back({e.finger, e.position, {}, e.position, TouchPhase::Began, deltaTime, 1});
                changed.push_back(e.finger);
                break;
            case PointerInput::Kind::Move:
                if (!t) break;  // hover: only the mouse position moves
                // Adds up over the frame: moves from 10 to 13 to 18 report 3 + 5 = 8.
                t->deltaPosition += e.position - t->position;
                t->position = e.position;
                // A finger that began this frame stays Began even if it also moved, so its press
                // is not lost.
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
    queue_ = std::move(later);
    BeginKeyFrame();
    inputString_ = std::move(pendingText_);
    // A moved-from string has an unspecified value, so it is emptied explicitly.
    pendingText_.clear();

    const Touch* mouse = FindFinger(0);
    mouseDown_ = mouse && mouse->phase == TouchPhase::Began;
    mouseUp_ = mouse && (mouse->phase == TouchPhase::Ended || mouse->phase == TouchPhase::Canceled);
    mouseHeld_ = mouse && !mouseUp_;

    reported_.clear();
    if (multiTouchEnabled) {
        reported_ = fingers_;
    } else if (!fingers_.empty()) {
        // With multi-touch off, the finger that has been down longest is reported; when it is
        // gone, the next one takes its place.
        reported_.push_back(fingers_.front());
    }
}

void InputState::BeginKeyFrame() {
    // Cleared before the early return, so a down or up lasts one frame even when no new events
    // arrive.
    keysDown_.clear();
    keysUp_.clear();
    if (keyQueue_.empty()) return;
    auto has = [](const std::vector<KeyCode>& v, KeyCode k) { return std::find(v.begin(), v.end(), k) != v.end(); };
    std::vector<KeyCode> changed;
    std::deque<KeyInput> later;  // events of keys that changed already, kept in order for the next frame
    while (!keyQueue_.empty()) {
        const KeyInput e = keyQueue_.front();
        keyQueue_.pop_front();
        if (e.key == KeyCode::None) continue;
        if (has(changed, e.key)) {
            later.push_back(e);
            continue;
        }
        const bool held = has(keysHeld_, e.key);
        // Skipped events do not mark the key as changed, so an up that follows a repeat is still
        // taken in this frame.
        if (e.down == held) continue;  // a repeat, or an up of a key that is not down
        if (e.down) {
            keysHeld_.push_back(e.key);
            keysDown_.push_back(e.key);
        } else {
            std::erase(keysHeld_, e.key);
            keysUp_.push_back(e.key);
        }
        changed.push_back(e.key);
    }
    keyQueue_ = std::move(later);
}

// Works out which keys will be down once the queue has run, then queues an up for each. With A
// held and "A up, B down" waiting, only B gets one. The ups go behind the waiting events, so a
// press not yet seen still shows its down first.
void InputState::ReleaseKeys() {
    std::vector<KeyCode> held = keysHeld_;
    for (const KeyInput& e : keyQueue_) {
        if (e.down && std::find(held.begin(), held.end(), e.key) == held.end()) held.push_back(e.key);
        if (!e.down) std::erase(held, e.key);
    }
    for (KeyCode k : held) keyQueue_.push_back({k, false});
}

bool InputState::GetKey(KeyCode key) const {
    return std::find(keysHeld_.begin(), keysHeld_.end(), key) != keysHeld_.end();
}

bool InputState::GetKeyDown(KeyCode key) const {
    return std::find(keysDown_.begin(), keysDown_.end(), key) != keysDown_.end();
}

bool InputState::GetKeyUp(KeyCode key) const {
    return std::find(keysUp_.begin(), keysUp_.end(), key) != keysUp_.end();
}

// Button 0 is the only one tracked; others read as not pressed.
bool InputState::GetMouseButton(int button) const { return button == 0 && mouseHeld_; }
bool InputState::GetMouseButtonDown(int button) const { return button == 0 && mouseDown_; }
bool InputState::GetMouseButtonUp(int button) const { return button == 0 && mouseUp_; }

}  // namespace engine
