/*
 * Builds the graph of parameters, states and transitions that an animator runs, either from code
 * through the Add methods or from JSON through FromJson, which ends in the same methods.
 * Transitions are written with names but are resolved to indices when added, so the parameters and
 * states they mention must be there first. Those indices are positions in the lists, which
 * therefore only grow at the end. A bad JSON entry is reported and skipped while the rest still
 * loads, and Load keeps the result in the asset database's cache.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationClip.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/LoadContext.h"
#include "engine/core/Logger.h"
#include "engine/util/JsonUtil.h"

namespace engine {

namespace {

struct NamedMode {
    const char* name;
    AnimatorConditionMode mode;
};
// One table serves both directions, reading a mode from JSON and naming it in messages, so a new
// mode needs a row here and a case in CheckTransition.
constexpr NamedMode kModes[] = {
    {"if", AnimatorConditionMode::If},           {"ifNot", AnimatorConditionMode::IfNot},
    {"greater", AnimatorConditionMode::Greater}, {"less", AnimatorConditionMode::Less},
    {"equals", AnimatorConditionMode::Equals},   {"notEqual", AnimatorConditionMode::NotEqual}};

const char* ModeName(AnimatorConditionMode mode) {
    for (const auto& m : kModes) {
        if (m.mode == mode) return m.name;
    }
    return "if";
}

// Goes on after the first unknown member, so that one load reports all of them. The entry readers
// reject the entry on false; FromJson ignores the result for the top-level object.
bool CheckMembers(const Json& entry, std::initializer_list<std::string_view> known, const char* what,
                  LoadContext& ctx) {
    bool ok = true;
    for (auto it = entry.begin(); it != entry.end(); ++it) {
        if (std::find(known.begin(), known.end(), it.key()) == known.end()) {
            ctx.Error("unknown member '" + it.key() + "' of " + what);
            ok = false;
        }
    }
    return ok;
}

// True for a member that is present, is text and is not empty. The type test must come before
// get_ref, which throws on a mismatch.
bool IsName(const Json& entry, const char* key) {
    auto it = entry.find(key);
    return it != entry.end() && it->is_string() && !it->get_ref<const std::string&>().empty();
}

// On false `out` may be partly filled, and the caller drops it. Without a "default" the matching
// field keeps the value the struct starts with.
bool ReadParameter(const Json& e, AnimatorParameter& out, LoadContext& ctx) {
    if (!e.is_object() || !IsName(e, "name") || !e.contains("type") || !e["type"].is_string()) {
        ctx.Error("a parameter is {\"name\": text, \"type\": \"float\", \"int\", \"bool\" or \"trigger\"}");
        return false;
    }
    if (!CheckMembers(e, {"name", "type", "default"}, "a parameter", ctx)) return false;
    out.name = e["name"].get<std::string>();
    const std::string type = e["type"].get<std::string>();
    const Json* def = e.contains("default") ? &e["default"] : nullptr;
    if (type == "float") {
        out.type = AnimatorParameterType::Float;
        if (def && !JsonUtil::ToFloat(*def, out.defaultFloat)) {
            ctx.Error("the default of float '" + out.name + "' must be a number");
            return false;
        }
    } else if (type == "int") {
        out.type = AnimatorParameterType::Int;
        if (def && !JsonUtil::ToInt(*def, out.defaultInt)) {
            ctx.Error("the default of int '" + out.name + "' must be a whole number");
            return false;
        }
    } else if (type == "bool" || type == "trigger") {
        // A trigger shares defaultBool with a bool; only the type tells them apart.
        out.type = type == "bool" ? AnimatorParameterType::Bool : AnimatorParameterType::Trigger;
        if (def && !def->is_boolean()) {
            ctx.Error("the default of " + type + " '" + out.name + "' must be true or false");
            return false;
        }
        if (def) out.defaultBool = def->get<bool>();
    } else {
        ctx.Error("unknown parameter type '" + type + "' (float, int, bool or trigger)");
        return false;
    }
    return true;
}

// `db` may be null, in which case a state that names a clip is still read but reported as missing
// it. An absent or null "clip" is no error.
bool ReadState(const Json& e, AnimatorState& out, AssetDatabase* db, LoadContext& ctx) {
    if (!e.is_object() || !IsName(e, "name")) {
        ctx.Error("a state is {\"name\": text, \"clip\": asset name, \"speed\": number}");
        return false;
    }
    if (!CheckMembers(e, {"name", "clip", "speed"}, "a state", ctx)) return false;
    out.name = e["name"].get<std::string>();
    // The sign is not checked, unlike "exitTime" and "duration" of a transition.
    if (auto s = e.find("speed"); s != e.end()) {
        if (!JsonUtil::ToFloat(*s, out.speed)) {
            ctx.Error("the speed of state '" + out.name + "' must be a number");
            return false;
        }
    }
    if (auto c = e.find("clip"); c != e.end() && !c->is_null()) {
        if (!c->is_string()) {
            ctx.Error("the clip of state '" + out.name + "' must be an asset name");
            return false;
        }
        const std::string clipName = c->get<std::string>();
        out.clip = db ? AnimationClip::Load(*db, clipName) : nullptr;
        // The state stays (transitions may lead through it); it just shows nothing.
        if (!out.clip) ctx.Error("state '" + out.name + "': missing clip '" + clipName + "'");
    }
    return true;
}

// Checks only the form of a condition. Whether the parameter exists and suits the mode is left to
// CheckTransition, which knows the controller's lists.
bool ReadCondition(const Json& e, AnimatorCondition& out, LoadContext& ctx) {
    if (!e.is_object() || !IsName(e, "parameter") || !e.contains("mode") || !e["mode"].is_string()) {
        ctx.Error("a condition is {\"parameter\": name, \"mode\": \"if\", ..., \"threshold\": number}");
        return false;
    }
    if (!CheckMembers(e, {"parameter", "mode", "threshold"}, "a condition", ctx)) return false;
    out.parameter = e["parameter"].get<std::string>();
    const std::string mode = e["mode"].get<std::string>();
    // The match is exact and case-sensitive: "ifNot" is found, "ifnot" is not.
    auto m = std::find_if(std::begin(kModes), std::end(kModes),
                          [&](const NamedMode& n) { return mode == n.name; });
    if (m == std::end(kModes)) {
        ctx.Error("unknown condition mode '" + mode + "' (if, ifNot, greater, less, equals, notEqual)");
        return false;
    }
    out.mode = m->mode;
    if (auto t = e.find("threshold"); t != e.end()) {
        if (!JsonUtil::ToFloat(*t, out.threshold)) {
            ctx.Error("a condition's threshold must be a number");
            return false;
        }
    }
    return true;
}

bool ReadTransition(const Json& e, AnimatorTransition& out, LoadContext& ctx) {
    if (!e.is_object() || !IsName(e, "from") || !IsName(e, "to")) {
        ctx.Error("a transition needs \"from\" (a state or \"*\") and \"to\"");
        return false;
    }
    if (!CheckMembers(e, {"from", "to", "conditions", "exitTime", "duration"}, "a transition", ctx))
        return false;
    out.from = e["from"].get<std::string>();
    out.to = e["to"].get<std::string>();
    // hasExitTime keeps "no exit time" apart from an exit time of 0, which is valid and satisfies
    // the rule that a transition needs a condition or an exit time.
    if (auto x = e.find("exitTime"); x != e.end()) {
        float exitTime = -1.0f;
        if (!JsonUtil::ToFloat(*x, exitTime) || exitTime < 0.0f) {
            ctx.Error("\"exitTime\" must be a normalized time, 0 or more");
            return false;
        }
        out.hasExitTime = true;
        out.exitTime = exitTime;
    }
    if (auto d = e.find("duration"); d != e.end()) {
        float duration = -1.0f;
        if (!JsonUtil::ToFloat(*d, duration) || duration < 0.0f) {
            ctx.Error("\"duration\" must be seconds, 0 or more");
            return false;
        }
        out.duration = duration;
    }
    if (auto c = e.find("conditions"); c != e.end()) {
        if (!c->is_array()) {
            ctx.Error("\"conditions\" must be a list");
            return false;
        }
        for (const Json& entry : *c) {
            AnimatorCondition condition;
            // One bad condition rejects the whole transition. Dropping just that condition would
            // leave a transition with fewer requirements than the asset asks for.
            if (!ReadCondition(entry, condition, ctx)) return false;
            out.conditions.push_back(std::move(condition));
        }
    }
    return true;
}

}  // namespace

AnimatorController::AnimatorController(std::string name) : name_(std::move(name)) {}

// The index returned is what routes store for conditions, so removing or reordering parameters
// would make existing routes point at the wrong ones. -1 means the name is unknown.
int AnimatorController::FindParameter(std::string_view name) const {
    for (std::size_t i = 0; i < parameters_.size(); ++i) {
        if (parameters_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::FindState(std::string_view name) const {
    for (std::size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// Without an explicit choice the first state added is the default. -1 comes back only while there
// are no states, so callers must handle it before indexing.
int AnimatorController::defaultState() const {
    if (defaultState_ >= 0) return defaultState_;
    return states_.empty() ? -1 : 0;
}

bool AnimatorController::AddParameter(AnimatorParameter parameter) {
    if (parameter.name.empty() || FindParameter(parameter.name) >= 0) {
        Logger::Instance().Write(LogType::Error, "animator controller '" + name_ + "': parameter name '" +
                                                     parameter.name + "' is empty or taken");
        return false;
    }
    parameters_.push_back(std::move(parameter));
    return true;
}

bool AnimatorController::AddState(AnimatorState state) {
    // The any-state name is reserved because a transition's `from` with that text is taken as the
    // wildcard, so a real state of that name could not be addressed as a source.
    if (state.name.empty() || state.name == AnimatorTransition::kAnyState || FindState(state.name) >= 0) {
        Logger::Instance().Write(LogType::Error, "animator controller '" + name_ + "': state name '" +
                                                     state.name + "' is empty, reserved or taken");
        return false;
    }
    states_.push_back(std::move(state));
    return true;
}

// Returns the problem as text, or an empty string when the transition can be added. It changes and
// logs nothing, which lets AddTransition send the text to the logger and FromJson to the load
// context.
std::string AnimatorController::CheckTransition(const AnimatorTransition& t) const {
    if (t.from != AnimatorTransition::kAnyState && FindState(t.from) < 0) return "no state '" + t.from + "'";
    if (FindState(t.to) < 0) return "no state '" + t.to + "'";
    if (t.conditions.empty() && !t.hasExitTime) {
        return "the transition from '" + t.from + "' to '" + t.to + "' needs a condition or an exit time";
    }
    // Written as "not at least zero" so that NaN is refused too: every comparison with NaN is
    // false, and a plain `< 0` test would let it through. exitTime counts only when hasExitTime is
    // set.
    if (!(t.duration >= 0.0f) || (t.hasExitTime && !(t.exitTime >= 0.0f))) {
        return "the transition from '" + t.from + "' to '" + t.to + "' has a negative time";
    }
    for (const AnimatorCondition& c : t.conditions) {
        const int p = FindParameter(c.parameter);
        if (p < 0) return "no parameter '" + c.parameter + "'";
        const AnimatorParameterType type = parameters_[static_cast<std::size_t>(p)].type;
        // Starting from false refuses a mode value outside the enum as well. For example,
        // "greater" on a bool parameter leaves it false, while on an int it becomes true.
        bool fits = false;
        switch (c.mode) {
            case AnimatorConditionMode::If:
            case AnimatorConditionMode::IfNot:
                fits = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
                break;
            case AnimatorConditionMode::Greater:
            case AnimatorConditionMode::Less:
                fits = type == AnimatorParameterType::Float || type == AnimatorParameterType::Int;
                break;
            case AnimatorConditionMode::Equals:
            case AnimatorConditionMode::NotEqual:
                fits = type == AnimatorParameterType::Int;
                break;
        }
        if (!fits) {
            return std::string("condition '") + ModeName(c.mode) + "' does not apply to " +
                   AnimatorParameterTypeName(type) + " '" + c.parameter + "'";
        }
    }
    return {};
}

// Adds the transition together with its resolved route, or logs the problem and changes nothing.
// Parameters and states added later do not repair a refused transition; it has to be added again.
bool AnimatorController::AddTransition(AnimatorTransition transition) {
    const std::string problem = CheckTransition(transition);
    if (!problem.empty()) {
        Logger::Instance().Write(LogType::Error, "animator controller '" + name_ + "': " + problem);
        return false;
    }
    // CheckTransition has found all the names, so -1 in `from` can only mean any state. With
    // states Idle (0) and Run (1) and the parameter "speed" at 0, a transition from any state to
    // Run on "speed" becomes from -1, to 1, parameters {0}. The route's parameters follow the
    // order of the conditions.
    Route route;
    route.from = transition.from == AnimatorTransition::kAnyState ? -1 : FindState(transition.from);
    route.to = FindState(transition.to);
    for (const AnimatorCondition& c : transition.conditions)
        route.parameters.push_back(FindParameter(c.parameter));
    // Both lists grow together, so routes_[i] belongs to transitions_[i]. The route has to be
    // complete by now, as the move takes the names it is built from.
    transitions_.push_back(std::move(transition));
    routes_.push_back(std::move(route));
    return true;
}

// The state must have been added already. An unknown name leaves the earlier choice in force.
bool AnimatorController::SetDefaultState(std::string_view stateName) {
    const int s = FindState(stateName);
    if (s < 0) {
        Logger::Instance().Write(
            LogType::Error, "animator controller '" + name_ + "': no state '" + std::string(stateName) + "'");
        return false;
    }
    defaultState_ = s;
    return true;
}

// A cached controller is returned as the shared object, so changes made to it are seen by all its
// holders.
std::shared_ptr<AnimatorController> AnimatorController::Load(AssetDatabase& db, std::string_view name) {
    if (auto cached = db.Cached<AnimatorController>(kAssetKind, name)) return cached;
    Json j;
    auto file = db.ReadJson(kAssetKind, name, ".controller.json", j);
    if (!file) return nullptr;
    LoadContext ctx(file->string(), &db);
    auto controller = FromJson(j, name, &db, ctx);
    // Null is not stored, so a failed load is tried again on the next call. A controller with some
    // entries left out is stored like any other.
    if (controller) db.Store(kAssetKind, name, controller);
    return controller;
}

// Null only when `j` is not an object; other errors go to `ctx` and cost just the part they
// concern.
std::shared_ptr<AnimatorController> AnimatorController::FromJson(const Json& j, std::string_view name,
                                                                 AssetDatabase* db, LoadContext& ctx) {
    if (!j.is_object()) {
        ctx.Error("an animator controller is a JSON object");
        return nullptr;
    }
    auto controller = std::make_shared<AnimatorController>(std::string(name));
    CheckMembers(j, {"parameters", "states", "defaultState", "transitions"}, "an animator controller", ctx);
    // Each list in the order that lets later ones refer to earlier ones.
    auto each = [&](const char* key, const auto& read) {
        // A missing list is fine and leaves that part of the controller empty.
        auto it = j.find(key);
        if (it == j.end()) return;
        if (!it->is_array()) {
            ctx.Error(std::string("\"") + key + "\" must be a list");
            return;
        }
        for (std::size_t i = 0; i < it->size(); ++i) {
            // The number is the position in the JSON list, which can differ from the index in the
            // controller: if states[0] is rejected, states[1] becomes state 0.
            ctx.place = std::string(key) + "[" + std::to_string(i) + "]";
            read((*it)[i]);
        }
        // Cleared so that an error found after the list, such as a bad "defaultState", is not
        // attributed to its last entry.
        ctx.place.clear();
    };
    each("parameters", [&](const Json& e) {
        AnimatorParameter p;
        if (!ReadParameter(e, p, ctx)) return;
        // Checked here so that a duplicate is reported through `ctx` with its place. With the
        // empty name ruled out by ReadParameter, AddParameter then has nothing left to refuse. The
        // first of two equal names wins.
        if (controller->FindParameter(p.name) >= 0) {
            ctx.Error("a second parameter '" + p.name + "'");
            return;
        }
        controller->AddParameter(std::move(p));
    });
    each("states", [&](const Json& e) {
        AnimatorState s;
        if (!ReadState(e, s, db, ctx)) return;
        if (s.name == AnimatorTransition::kAnyState || controller->FindState(s.name) >= 0) {
            ctx.Error("state name '" + s.name + "' is reserved or taken");
            return;
        }
        controller->AddState(std::move(s));
    });
    // Has to follow the states, since the name is looked up among those accepted. On an error no
    // choice is made, and defaultState() falls back to the first state.
    if (auto d = j.find("defaultState"); d != j.end()) {
        if (!d->is_string() || controller->FindState(d->get_ref<const std::string&>()) < 0) {
            ctx.Error("\"defaultState\" must name one of the states");
        } else {
            controller->SetDefaultState(d->get_ref<const std::string&>());
        }
    }
    each("transitions", [&](const Json& e) {
        AnimatorTransition t;
        if (!ReadTransition(e, t, ctx)) return;
        // Same pattern: the check puts the problem into `ctx`, and the one AddTransition repeats
        // then passes. A transition to or from a state rejected above fails here too, so one bad
        // state can cause several errors.
        const std::string problem = controller->CheckTransition(t);
        if (!problem.empty()) {
            ctx.Error(problem);
            return;
        }
        controller->AddTransition(std::move(t));
    });
    return controller;
}

}  // namespace engine
