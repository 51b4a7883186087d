#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

namespace engine {

// Pointer, touch and key state of the current frame, built from raw events at the start of the frame.
// Each finger changes phase at most once a frame: a press and release within one frame are seen as
// a press in this frame and a release in the next, so no tap is lost. Keys follow the same rule: a key
// goes down or up at most once a frame, and its down or up is seen in exactly one frame.
class InputState {
public:
    void Push(const PointerInput& e) { queue_.push_back(e); }
    /// Queues a key event, seen at the next BeginFrame.
    void PushKey(const KeyInput& e) { keyQueue_.push_back(e); }
    /// Lifts every key that is held, or will be once the queued events are seen (focus lost).
    void ReleaseKeys();
    // Typed text (UTF-8); '\b' stands for a backspace and '\n' for return.
    void PushText(std::string_view utf8) { pendingText_ += utf8; }
    void BeginFrame(float deltaTime);

    bool multiTouchEnabled = false;  // off unless the game switches it on

    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    Vector2 mousePosition() const { return mousePosition_; }
    // The text typed since the last frame.
    const std::string& inputString() const { return inputString_; }

    /// The key is held this frame.
    bool GetKey(KeyCode key) const;
    /// The key went down this frame.
    bool GetKeyDown(KeyCode key) const;
    /// The key went up this frame.
    bool GetKeyUp(KeyCode key) const;
    /// Some key is held.
    bool anyKey() const { return !keysHeld_.empty(); }
    /// Some key went down this frame.
    bool anyKeyDown() const { return !keysDown_.empty(); }

    // Touches reported this frame; with multi-touch off, only the first finger down.
    int touchCount() const { return static_cast<int>(reported_.size()); }
    const Touch& GetTouch(int index) const { return reported_.at(static_cast<std::size_t>(index)); }
    const std::vector<Touch>& touches() const { return reported_; }
    // Every finger, whatever the multi-touch switch says (the event system follows the switch).
    const std::vector<Touch>& allTouches() const { return fingers_; }

private:
    Touch* FindFinger(int id);
    void BeginKeyFrame();
    std::deque<PointerInput> queue_;
    std::vector<Touch> fingers_;   // ordered by when they began
    std::vector<Touch> reported_;
    Vector2 mousePosition_;
    std::string pendingText_;
    std::string inputString_;
    bool mouseDown_ = false, mouseHeld_ = false, mouseUp_ = false;
    std::deque<KeyInput> keyQueue_;
    std::vector<KeyCode> keysHeld_;
    std::vector<KeyCode> keysDown_;
    std::vector<KeyCode> keysUp_;
};

}  // namespace engine
