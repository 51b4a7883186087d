#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/anim/AnimatorParameter.h"
#include "engine/anim/AnimatorState.h"
#include "engine/anim/AnimatorTransition.h"

namespace engine {

class AssetDatabase;
class LoadContext;
using Json = nlohmann::ordered_json;

// States, parameters and transitions shared by the animators that use it. Built in code or loaded
// from "<name>.controller.json":
//   {"parameters": [{"name": "Open", "type": "trigger"},
//                   {"name": "Speed", "type": "float", "default": 1.5}],   types: float, int, bool, trigger
//    "states": [{"name": "Closed", "clip": "Anim/DoorClosed", "speed": 1}, ...],
//    "defaultState": "Closed",                                            optional; else the first state
//    "transitions": [{"from": "Closed" or "*", "to": "Opening",
//                     "conditions": [{"parameter": "Open", "mode": "if"},
//                                    {"parameter": "Speed", "mode": "greater", "threshold": 0.5}],
//                     "exitTime": 0.9,                                    optional normalized time
//                     "duration": 0.25}]}                                 optional crossfade seconds
// A transition needs a condition or an exit time.
class AnimatorController {
public:
    static constexpr const char* kAssetKind = "AnimatorController";

    // A transition with its states and parameters as indices; from is -1 for any state.
    struct Route {
        int from = -1;
        int to = -1;
        std::vector<int> parameters;  // one per condition
    };

    explicit AnimatorController(std::string name = {});
    const std::string& name() const { return name_; }

    // Each false (and logged) when the name is empty or taken.
    bool AddParameter(AnimatorParameter parameter);
    bool AddState(AnimatorState state);
    // False (logged) when CheckTransition finds a fault.
    bool AddTransition(AnimatorTransition transition);
    // Empty when the transition can be added, else what is wrong with it.
    std::string CheckTransition(const AnimatorTransition& transition) const;
    bool SetDefaultState(std::string_view stateName);

    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
    const std::vector<AnimatorState>& states() const { return states_; }
    const std::vector<AnimatorTransition>& transitions() const { return transitions_; }
    const std::vector<Route>& routes() const { return routes_; }
    int FindParameter(std::string_view name) const;
    int FindState(std::string_view name) const;
    // The state set as default, else the first; -1 without states.
    int defaultState() const;

    static std::shared_ptr<AnimatorController> Load(AssetDatabase& db, std::string_view name);
    // Reads the stored form; errors go to `ctx` and the parts in error are left out. Clips load from
    // `db` (none without). Null only when `j` is not an object.
    static std::shared_ptr<AnimatorController> FromJson(const Json& j, std::string_view name,
                                                        AssetDatabase* db, LoadContext& ctx);

private:
    std::string name_;
    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorState> states_;
    std::vector<AnimatorTransition> transitions_;
    std::vector<Route> routes_;
    int defaultState_ = -1;
};

}  // namespace engine
