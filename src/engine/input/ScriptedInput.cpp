/*
 * Reads a JSON script into steps sorted by time and plays them into the InputState queues as
 * pointer, key and text events. Parse checks the whole script before anything is played, and
 * FromFile wraps it for a file on disk. Each Poll compares the frame time with the origin set
 * through Attach and starts the steps that are due: some push their event at once, while taps,
 * holds, drags, paths and key presses are kept in lists that later polls carry on to their
 * release. Nothing plays until the origin is known, which for a script with a scene means that
 * scene being active or loaded.
 */
#include "engine/input/ScriptedInput.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Logger.h"
#include "engine/core/TimeState.h"
#include "engine/core/World.h"
#include "engine/input/EventSystem.h"
#include "engine/input/InputState.h"
#include "engine/view/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/trace/Trace.h"
#include "engine/util/JsonUtil.h"

namespace engine {

namespace {
constexpr float kTapSeconds = 0.05f;
constexpr float kDragSeconds = 0.5f;
constexpr float kHoldSeconds = 1.0f;

// Both numbers are read into locals first, so x and y stay untouched when either one is bad.
bool ReadXY(const Json& v, float& x, float& y) {
    float rx = 0, ry = 0;
    if (!v.is_array() || v.size() != 2 || !JsonUtil::ToFloat(v[0], rx) || !JsonUtil::ToFloat(v[1], ry))
        return false;
    x = rx;
    y = ry;
    return true;
}

// On false, `why` is set but `p` may already have a new kind, so the callers drop it.
bool ParsePoint(const Json& v, ScriptedInput::Point& p, std::string& why) {
    using K = ScriptedInput::Point::Kind;
    if (v.is_string() && !v.get<std::string>().empty()) {
        p.kind = K::Object;
        p.object = v.get<std::string>();
        return true;
    }
    if (v.is_array()) {
        p.kind = K::Screen;
        if (ReadXY(v, p.screen.x, p.screen.y)) return true;
        why = "a screen point is [x, y]";
        return false;
    }
    // Exactly one member is allowed, so an object that gives both "object" and "world" is refused
    // instead of one silently winning.
    if (v.is_object() && v.size() == 1) {
        if (auto o = v.find("object"); o != v.end() && o->is_string()) {
            p.kind = K::Object;
            p.object = o->get<std::string>();
            return true;
        }
        if (auto w = v.find("world"); w != v.end() && w->is_array() && (w->size() == 2 || w->size() == 3)) {
            p.kind = K::World;
            // z stays 0 when only two numbers are given: {"world": [3, 4]} becomes (3, 4, 0).
            float xyz[3] = {0, 0, 0};
            for (std::size_t i = 0; i < w->size(); ++i) {
                if (!JsonUtil::ToFloat((*w)[i], xyz[i])) {
                    why = "a world point is [x, y, z]";
                    return false;
                }
            }
            p.world = {xyz[0], xyz[1], xyz[2]};
            return true;
        }
    }
    why = "a point is [x, y], an object name, {\"object\": NAME} or {\"world\": [x, y, z]}";
    return false;
}
}  // namespace

// On false the outputs aren't rolled back: `scene` may be set, and `steps` may hold its old
// content or the steps before the bad one. Use them only on true.
bool ScriptedInput::Parse(const Json& doc, std::optional<std::string>& scene, std::vector<Step>& steps,
                          std::string& error, std::initializer_list<std::string_view> ignored) {
    const Json* list = &doc;
    scene.reset();
    if (doc.is_object()) {
        for (auto it = doc.begin(); it != doc.end(); ++it) {
            const bool skipped = std::find(ignored.begin(), ignored.end(), it.key()) != ignored.end();
            if (it.key() != "scene" && it.key() != "steps" && !skipped) {
                error = "unknown member \"" + it.key() + "\"";
                return false;
            }
        }
        if (auto s = doc.find("scene"); s != doc.end()) {
            if (!s->is_string() || s->get<std::string>().empty()) {
                error = "\"scene\" must be a scene name";
                return false;
            }
            scene = s->get<std::string>();
        }
        auto st = doc.find("steps");
        if (st == doc.end()) {
            error = "missing \"steps\"";
            return false;
        }
        list = &*st;
    }
    if (!list->is_array()) {
        error = "the steps must be a list";
        return false;
    }
    steps.clear();
    static const std::pair<const char*, Step::Kind> kActions[] = {
        {"down", Step::Kind::Down}, {"move", Step::Kind::Move}, {"up", Step::Kind::Up},  {"tap", Step::Kind::Tap},
        {"drag", Step::Kind::Drag}, {"path", Step::Kind::Path}, {"hold", Step::Kind::Hold},
        {"text", Step::Kind::Text}, {"key", Step::Kind::Key}};
    for (std::size_t i = 0; i < list->size(); ++i) {
        const Json& j = (*list)[i];
        // Numbers steps from 1 in script order, before the sort, and returns false so a check can
        // end with `return fail(...)`.
        auto fail = [&](const std::string& why) {
            error = "step " + std::to_string(i + 1) + ": " + why;
            return false;
        };
        if (!j.is_object()) return fail("a step is an object");
        Step s;
        auto t = j.find("t");
        if (t == j.end() || !t->is_number() || t->get<double>() < 0) return fail("\"t\" must be a time in seconds >= 0");
        s.t = t->get<double>();
        const char* action = nullptr;
        // The member that names the action also holds its main value, so the loop looks for
        // exactly one such member and lets the modifiers pass. Whether a modifier suits the action
        // is checked below, once the kind is known.
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& k = it.key();
            if (k == "t" || k == "finger" || k == "seconds" || k == "to" || k == "action") continue;
            auto a = std::find_if(std::begin(kActions), std::end(kActions), [&](const auto& p) { return k == p.first; });
            if (a == std::end(kActions)) return fail("unknown member \"" + k + "\"");
            if (action) return fail("one action a step (found \"" + std::string(action) + "\" and \"" + k + "\")");
            action = a->first;
            s.kind = a->second;
        }
        if (!action) return fail("no action (down, move, up, tap, drag, path, hold, text or key)");
        const bool isKey = s.kind == Step::Kind::Key;
        if (j.contains("action") && !isKey) return fail("\"action\" belongs to \"key\"");
        if (j.contains("finger") && isKey) return fail("\"finger\" belongs to pointer steps");
        if (auto f = j.find("finger"); f != j.end()) {
            // Negative fingers must stay out, because Poll marks a finished gesture with finger
            // -1.
            int finger = -1;
            if (!JsonUtil::ToInt(*f, finger) || finger < 0 || finger > 9) return fail("\"finger\" must be 0 to 9");
            s.finger = finger;
        }
        if (auto sec = j.find("seconds"); sec != j.end()) {
            float seconds = -1.0f;
            if (!JsonUtil::ToFloat(*sec, seconds) || seconds < 0) return fail("\"seconds\" must be >= 0");
            s.seconds = seconds;
        } else {
            // Tap and key get 0.05, hold 1 and the rest 0.5. Down, move, up and text steps get a
            // value too, but Poll doesn't use it for them.
            s.seconds = s.kind == Step::Kind::Tap || s.kind == Step::Kind::Key ? kTapSeconds
                        : s.kind == Step::Kind::Hold                          ? kHoldSeconds
                                                                              : kDragSeconds;
        }
        const Json& body = j[action];
        std::string why;
        if (s.kind == Step::Kind::Text) {
            if (!body.is_string()) return fail("\"text\" must be a string");
            s.text = body.get<std::string>();
        } else if (isKey) {
            if (!body.is_string()) return fail("\"key\" must be a key name (\"P\", \"Escape\", \"F11\", ...)");
            const auto key = ParseKeyCode(body.get<std::string>());
            if (!key) return fail("unknown key \"" + body.get<std::string>() + "\"");
            s.key = *key;
            if (auto a = j.find("action"); a != j.end()) {
                const std::string how = a->is_string() ? a->get<std::string>() : std::string();
                if (how == "press") {
                    s.keyAction = Step::KeyAction::Press;
                } else if (how == "down") {
                    s.keyAction = Step::KeyAction::Down;
                } else if (how == "up") {
                    s.keyAction = Step::KeyAction::Up;
                } else {
                    return fail("\"action\" must be \"press\", \"down\" or \"up\"");
                }
            }
        } else if (s.kind == Step::Kind::Path) {
            if (!body.is_array() || body.size() < 2) return fail("\"path\" needs a list of two or more points");
            for (const auto& pj : body) {
                Point p;
                if (!ParsePoint(pj, p, why)) return fail(why);
                s.points.push_back(p);
            }
        } else {
            Point p;
            if (!ParsePoint(body, p, why)) return fail(why);
            s.points.push_back(p);
        }
        // "to" must be there for a drag and absent otherwise. A drag ends up with two points, its
        // own and then "to", so Poll can play it just like a path.
        bool wantsTo = s.kind == Step::Kind::Drag;
        if (j.contains("to") != wantsTo) return fail(wantsTo ? "\"drag\" needs \"to\"" : "\"to\" belongs to \"drag\"");
        if (wantsTo) {
            Point p;
            if (!ParsePoint(j["to"], p, why)) return fail(why);
            s.points.push_back(p);
        }
        steps.push_back(std::move(s));
    }
    // Poll stops at the first step that isn't due, so the steps must be in time order. The sort is
    // stable to keep script order among equal times: a "down" written before an "up" at the same t
    // is still sent first.
    std::stable_sort(steps.begin(), steps.end(), [](const Step& a, const Step& b) { return a.t < b.t; });
    return true;
}

// Returns null with `error` set when the file can't be parsed as JSON or the script is invalid.
std::unique_ptr<ScriptedInput> ScriptedInput::FromFile(const std::filesystem::path& file, std::string& error,
                                                       std::initializer_list<std::string_view> ignored) {
    Json doc;
    std::string why;
    if (!JsonUtil::ParseFile(file, doc, why)) {
        error = "bad input script " + why;
        return nullptr;
    }
    std::optional<std::string> scene;
    std::vector<Step> steps;
    if (!Parse(doc, scene, steps, why, ignored)) {
        error = "bad input script " + file.string() + ": " + why;
        return nullptr;
    }
    return std::make_unique<ScriptedInput>(std::move(scene), std::move(steps));
}

// `steps` must already be sorted by time, as Parse leaves them.
ScriptedInput::ScriptedInput(std::optional<std::string> scene, std::vector<Step> steps)
    : scene_(std::move(scene)), steps_(std::move(steps)) {}

// Works once; later calls return at the start, so Poll can call it every time. Without a scene the
// origin is 0 and step times are compared with the frame time itself.
void ScriptedInput::Attach(Engine& engine) {
    if (attached_) return;
    attached_ = true;
    if (!scene_) {
        origin_ = 0.0;
        return;
    }
    // The scene may already be active, in which case its load won't be signalled for this run and
    // time counts from now.
    if (engine.scenes().activeSceneName() == *scene_) origin_ = engine.time().frameTime;
    std::weak_ptr<const char> alive = alive_;
    Engine* e = &engine;
    engine.scenes().sceneLoaded.Connect([this, alive, e](const std::string& name) {
        // The callback holds a plain `this`, so the expired check must come first: it keeps the
        // members from being read after this object is destroyed. Once the origin is set, further
        // loads of the scene don't restart the clock.
        if (alive.expired() || origin_ || name != *scene_) return;
        origin_ = e->time().frameTime;
    });
}

// Finds the screen position of a point at the moment of the call, so an object is looked up where
// it is when its step comes due, not when the script was read. An empty result makes Poll drop the
// step.
std::optional<Vector2> ScriptedInput::Place(Engine& engine, const Point& p) const {
    switch (p.kind) {
        case Point::Kind::Screen:
            return p.screen;
        case Point::Kind::Object: {
            Object* obj = engine.world().Find(p.object);
            if (!obj) {
                Logger::Instance().Write(LogType::Error, "input script: no active object '" + p.object + "'");
                return std::nullopt;
            }
            auto s = engine.events().ScreenPointOf(*obj);
            if (!s) Logger::Instance().Write(LogType::Error, "input script: '" + p.object + "' is not on screen");
            return s;
        }
        case Point::Kind::World: {
            Camera* cam = Camera::main();
            if (!cam) {
                Logger::Instance().Write(LogType::Error, "input script: a world point needs a main camera");
                return std::nullopt;
            }
            Vector3 s = cam->WorldToScreenPoint(p.world);
            return Vector2{s.x, s.y};
        }
    }
    return std::nullopt;
}

// Finds the point at fraction `f` of the path's length, so the pointer moves at an even speed
// however the points are spaced. For (0,0), (10,0), (10,30) and f = 0.5 the total is 40 and 20 is
// wanted: the first segment takes 10, and the other 10 of the second's 30 give (10,10). The path
// must not be empty.
Vector2 ScriptedInput::Along(const std::vector<Vector2>& path, float f) {
    if (path.size() == 1) return path.front();
    float total = 0;
    for (std::size_t i = 1; i < path.size(); ++i) total += Vector2::Distance(path[i - 1], path[i]);
    // All points coincide, so there is no length to share out.
    if (total <= 0) return path.back();
    float want = std::clamp(f, 0.0f, 1.0f) * total;
    for (std::size_t i = 1; i < path.size(); ++i) {
        float seg = Vector2::Distance(path[i - 1], path[i]);
        // The last segment is taken even if rounding leaves `want` slightly above its length; the
        // min then stops at the end point. A segment of zero length gives its end without a
        // division.
        if (want <= seg || i + 1 == path.size()) {
            return Vector2::LerpUnclamped(path[i - 1], path[i], seg > 0 ? std::min(want / seg, 1.0f) : 1.0f);
        }
        want -= seg;
    }
    return path.back();
}

// Starts the due steps first, then advances key presses and gestures, so a tap that comes due
// sends its Down in this same poll. With polls 0.1 s apart, a drag of 0.5 s sends Down at 0, moves
// from 0.1 to 0.4, the end point at 0.5 and Up at 0.6.
void ScriptedInput::Poll(Engine& engine) {
    Attach(engine);
    if (!origin_) return;
    InputState& in = engine.input();
    const double now = engine.time().frameTime - *origin_;
    using PK = PointerInput::Kind;
    // The small tolerance keeps rounding from delaying a step by a frame: ten frames of 0.1 add up
    // to 0.9999999999999999, which still starts a step at t = 1. Several steps can start in one
    // poll.
    while (next_ < steps_.size() && steps_[next_].t <= now + 1e-9) {
        // Advances before the points are placed, so a step that can't be placed is skipped for
        // good and not retried in each poll.
        const Step& s = steps_[next_++];
        std::vector<Vector2> path;
        bool placed = true;
        for (const Point& p : s.points) {
            auto v = Place(engine, p);
            if (!v) {
                placed = false;
                break;
            }
            path.push_back(*v);
        }
        if (!placed) continue;
        switch (s.kind) {
            case Step::Kind::Down: in.Push({PK::Down, s.finger, path[0]}); break;
            case Step::Kind::Move: in.Push({PK::Move, s.finger, path[0]}); break;
            case Step::Kind::Up: in.Push({PK::Up, s.finger, path[0]}); break;
            case Step::Kind::Text: in.PushText(s.text); break;
            case Step::Kind::Key:
                if (s.keyAction == Step::KeyAction::Up) {
                    // An explicit "up" cancels the timed releases still waiting for this key. Left
                    // in the list, one could later lift the key after another step has put it down
                    // again.
                    std::erase_if(keyPresses_, [&](const KeyPress& k) { return k.key == s.key; });
                    in.PushKey({s.key, false});
                } else {
                    in.PushKey({s.key, true});
                    // Only a "press" gets a timed release; after "down" the key waits for a step
                    // that lifts it.
                    if (s.keyAction == Step::KeyAction::Press) keyPresses_.push_back({s.key, now, s.seconds, true});
                }
                break;
            // Tap, hold, drag and path. The duration runs from this poll rather than from the
            // step's `t`, so a step started late still lasts its full time. The screen points are
            // fixed here and don't follow an object that moves later.
            default: gestures_.push_back({s.finger, now, s.seconds, path}); break;
        }
    }
    // A press is let go after its seconds, never in the poll that put it down.
    for (KeyPress& k : keyPresses_) {
        // Holds even for "seconds": 0, whose release then goes out in the next poll.
        if (k.fresh) {
            k.fresh = false;
            continue;
        }
        if (now - k.start >= TimeState::Seconds(k.seconds) - 1e-9) {
            in.PushKey({k.key, false});
            // None can serve as the mark because ParseKeyCode never returns it. Removal waits
            // until after the loop, since erasing inside it would break the iteration.
            k.key = KeyCode::None;  // done
        }
    }
    std::erase_if(keyPresses_, [](const KeyPress& k) { return k.key == KeyCode::None; });
    for (auto& g : gestures_) {
        // Down has a poll to itself, so even a gesture of zero seconds is released in a later one.
        if (!g.down) {
            in.Push({PK::Down, g.finger, g.path.front()});
            g.down = true;
            continue;
        }
        // Zero seconds counts as complete, which also avoids dividing by zero.
        double f = g.seconds > 0 ? (now - g.start) / TimeState::Seconds(g.seconds) : 1.0;
        if (f >= 1.0 - 1e-9) {
            // Gestures with one point, tap and hold, have nowhere to move: they skip this and send
            // nothing between Down and Up.
            if (g.path.size() > 1 && !g.atEnd) {
                // The last move gets a frame of its own, so drag handlers see the end point.
                in.Push({PK::Move, g.finger, g.path.back()});
                g.atEnd = true;
                continue;
            }
            in.Push({PK::Up, g.finger, g.path.back()});
            g.finger = -1;  // done
        } else if (g.path.size() > 1) {
            in.Push({PK::Move, g.finger, Along(g.path, static_cast<float>(f))});
        }
    }
    std::erase_if(gestures_, [](const Gesture& g) { return g.finger < 0; });
}

}  // namespace engine
