#pragma once

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Signal.h"
#include "engine/input/InputSource.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Engine;
using Json = nlohmann::ordered_json;

// Pointer and key input played from a script: {"scene": NAME (optional), "steps": [...]} or a bare list.
// Step times ("t", game seconds) count from the start of the run, or from the load of the named scene.
//   {"t": 0.5, "down": [x, y], "finger": 0}   raw steps at screen pixels: "down", "move", "up"
//   {"t": 1, "tap": POINT}                    press and release (after "seconds", default 0.05)
//   {"t": 2, "drag": POINT, "to": POINT, "seconds": 0.5}
//   {"t": 3, "path": [POINT, ...], "seconds": 1}
//   {"t": 4, "hold": POINT, "seconds": 2}
//   {"t": 5, "text": "abc\b"}                 typed text ("\b" a backspace, "\n" return)
//   {"t": 6, "key": "P", "action": "press"}   a key: "press" (down, up after "seconds", default 0.05;
//                                             the default action), "down" or "up"; names as ParseKeyCode
// A POINT is [x, y] in screen pixels, an object name or path ("Canvas/Btn_Play"), {"object": NAME}
// or {"world": [x, y, z]}; objects and world points are placed on screen through the main camera.
class ScriptedInput : public InputSource {
public:
    struct Point {
        enum class Kind { Screen, Object, World } kind = Kind::Screen;
        Vector2 screen;
        std::string object;
        Vector3 world;
    };
    struct Step {
        enum class Kind { Down, Move, Up, Tap, Drag, Path, Hold, Text, Key } kind = Kind::Tap;
        enum class KeyAction { Press, Down, Up };
        double t = 0;
        int finger = 0;
        float seconds = 0;
        std::vector<Point> points;
        std::string text;  // typed text of a "text" step
        KeyCode key = KeyCode::None;  // the key of a "key" step
        KeyAction keyAction = KeyAction::Press;
    };

    // Parses a script; false with one line naming the problem. Top-level members named in `ignored`
    // (information for other tools) are accepted and not read.
    static bool Parse(const Json& doc, std::optional<std::string>& scene, std::vector<Step>& steps,
                      std::string& error, std::initializer_list<std::string_view> ignored = {});
    static std::unique_ptr<ScriptedInput> FromFile(const std::filesystem::path& file, std::string& error,
                                                   std::initializer_list<std::string_view> ignored = {});
    ScriptedInput(std::optional<std::string> scene, std::vector<Step> steps);
    // Listens for the named scene's load; call before that scene loads (Poll does it otherwise).
    void Attach(Engine& engine);
    void Poll(Engine& engine) override;
    bool finished() const { return next_ >= steps_.size() && gestures_.empty() && keyPresses_.empty(); }

private:
    struct Gesture {
        int finger;
        double start;
        float seconds;
        std::vector<Vector2> path;
        bool down = false;
        bool atEnd = false;  // moved to its last point; released next frame
    };
    struct KeyPress {
        KeyCode key;
        double start;
        float seconds;
        bool fresh;  // put down in this poll
    };
    std::optional<Vector2> Place(Engine& engine, const Point& p) const;
    static Vector2 Along(const std::vector<Vector2>& path, float f);

    std::optional<std::string> scene_;
    std::vector<Step> steps_;
    std::size_t next_ = 0;
    std::vector<Gesture> gestures_;
    std::vector<KeyPress> keyPresses_;  // pressed keys waiting for their release
    std::optional<double> origin_;  // game time the step times count from
    bool attached_ = false;
    std::shared_ptr<const char> alive_ = std::make_shared<const char>('\0');
};

}  // namespace engine
