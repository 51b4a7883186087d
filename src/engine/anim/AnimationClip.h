#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/anim/AnimationCurve.h"
#include "engine/anim/AnimationCurveBinding.h"
#include "engine/anim/AnimationEvent.h"
#include "engine/anim/WrapMode.h"

namespace engine {

class AssetDatabase;
class LoadContext;
using Json = nlohmann::ordered_json;

// Keyframed properties of an object tree over time. Built in code or loaded from "<name>.anim.json":
//   {"length": 1.0,                      optional; else the time of the last key or event
//    "wrapMode": "Once",                 "Once" (default), "Loop", "PingPong", "ClampForever"
//    "curves": [{"path": "Child/Sub",    optional, "" = the animated object
//                "component": "Type",    optional; without it the property is one of the transform's
//                "property": "localPosition.x",
//                "tangents": "linear",   optional, for keys without tangents: "linear" (default),
//                                        "smooth" or "constant"
//                "keys": [[t, v], [t, v, inTangent, outTangent], ...]}],
//    "events": [{"time": 0.5, "function": "Ring", "parameter": "text"}]}   optional
// Transform properties: localPosition.x/y/z, localEulerAngles.x/y/z, localScale.x/y/z, and "active"
// (above 0.5 is active). A component property goes to every component of that type (or a type derived
// from it) that implements IAnimatable. Key times must increase; a tangent may be "inf" (a step).
class AnimationClip {
public:
    static constexpr const char* kAssetKind = "AnimationClip";

    explicit AnimationClip(std::string name = {});

    // The last part of the asset name ("Door" for "Anim/Door"), or the name given.
    const std::string& name() const { return name_; }
    const std::string& assetName() const { return assetName_; }

    // The length set, else the time of the last key or event.
    float length() const;
    // A length of zero or less goes back to the derived one.
    void SetLength(float seconds) { length_ = seconds; }

    WrapMode wrapMode() const { return wrapMode_; }
    void SetWrapMode(WrapMode mode) { wrapMode_ = mode; }

    // Sets the curve of one binding, replacing one already there; an empty curve removes it. False
    // (logged) for an unknown transform property or an empty property name.
    bool SetCurve(std::string path, std::string component, std::string property, AnimationCurve curve);
    void ClearCurves();
    const std::vector<AnimationCurveBinding>& curves() const { return curves_; }

    // Kept in time order; events at the same time keep the order they were added.
    void AddEvent(AnimationEvent event);
    const std::vector<AnimationEvent>& events() const { return events_; }

    // Events that forward playback passes going from unwrapped time `from` to `to` (`from` itself only
    // when `includeFrom`), in the order they are passed; repeated on every pass of a Loop or PingPong.
    void EventsBetween(double from, double to, bool includeFrom, WrapMode mode,
                       std::vector<const AnimationEvent*>& out) const;

    // Changes whenever the curves change, so that bindings know to resolve again.
    std::uint64_t revision() const { return revision_; }

    static std::shared_ptr<AnimationClip> Load(AssetDatabase& db, std::string_view name);
    // Reads the stored form. Errors go to `ctx` and the parts in error are left out; null only when
    // `j` is not an object.
    static std::shared_ptr<AnimationClip> FromJson(const Json& j, std::string_view assetName,
                                                   LoadContext& ctx);

private:
    std::string name_;
    std::string assetName_;
    float length_ = 0.0f;
    WrapMode wrapMode_ = WrapMode::Once;
    std::vector<AnimationCurveBinding> curves_;
    std::vector<AnimationEvent> events_;
    std::uint64_t revision_ = 0;
};

}  // namespace engine
