/*
 * Turns curves into JSON and back for any field of curve type. Reading goes from the outer object
 * to ReadCurveKeys, which builds a local curve key by key and hands it over once the whole list
 * has passed, so a rejected curve leaves the caller's value as it was. Writing stores tangents
 * explicitly, so the tangent mode is not saved: a "smooth" curve comes back with the same slopes,
 * not with the word.
 */
#include "engine/anim/AnimationCurveCodec.h"

#include <limits>
#include <vector>

#include "engine/core/LoadContext.h"
#include "engine/core/WriteContext.h"
#include "engine/util/JsonUtil.h"

namespace engine {

namespace {

bool ReadTangent(const Json& v, float& out) {
    if (v.is_number()) return JsonUtil::ToFloat(v, out);
    if (v.is_string() && (v == "inf" || v == "-inf")) {
        out = (v == "inf" ? 1.0f : -1.0f) * std::numeric_limits<float>::infinity();
        return true;
    }
    return false;
}

// Comparing a JSON value of another type with text is simply unequal, so a number or null ends in
// the false branch without a type check.
bool ReadTangentMode(const Json& v, AnimationCurve::TangentMode& out) {
    if (v == "linear") {
        out = AnimationCurve::TangentMode::Linear;
    } else if (v == "smooth") {
        out = AnimationCurve::TangentMode::Smooth;
    } else if (v == "constant") {
        out = AnimationCurve::TangentMode::Constant;
    } else {
        return false;
    }
    return true;
}

}  // namespace

std::string FieldCodec<AnimationCurve>::TypeName() {
    return "AnimationCurve";
}

bool FieldCodec<AnimationCurve>::Read(const Json& v, AnimationCurve& out, LoadContext& c) {
    // Write stores an empty curve as null, and this branch turns it back into one; an empty "keys"
    // list is an error instead.
    if (v.is_null()) {  // no curve
        out = AnimationCurve();
        return true;
    }
    if (!v.is_object()) {
        c.Error("a curve is an object with \"keys\"");
        return false;
    }
    // Strictness about members sits here because ReadCurveKeys also accepts objects that carry
    // further members of their caller.
    for (auto it = v.begin(); it != v.end(); ++it) {
        if (it.key() != "keys" && it.key() != "tangents") {
            c.Error("unknown member '" + it.key() + "' of a curve");
            return false;
        }
    }
    return ReadCurveKeys(v, out, c);
}

namespace {
// JSON has no number for infinity, so a step is stored as text. NaN is neither and yields false.
bool WriteTangent(float t, Json& out) {
    if (std::isinf(t)) {
        out = t > 0 ? "inf" : "-inf";
        return true;
    }
    out = static_cast<double>(t);
    return std::isfinite(t);
}
}  // namespace

bool FieldCodec<AnimationCurve>::Write(const AnimationCurve& value, Json& out, WriteContext& c) {
    if (value.empty()) {
        out = nullptr;
        return true;
    }
    // Every key with its tangents, so that nothing is derived again on reading.
    Json keys = Json::array();
    bool ok = true;
    for (const Keyframe& k : value.keys()) {
        // The two nulls reserve slots 2 and 3, which the next line fills in place.
        Json key = Json::array({static_cast<double>(k.time), static_cast<double>(k.value), nullptr, nullptr});
        // `ok` stands last so that an earlier failure does not short-circuit the writing of later
        // keys.
        ok = WriteTangent(k.inTangent, key[2]) && WriteTangent(k.outTangent, key[3]) && ok;
        keys.push_back(std::move(key));
    }
    out = Json::object();
    out["keys"] = std::move(keys);
    if (!ok) c.Error("a curve tangent is not a number");
    return ok;
}

bool ReadCurveKeys(const Json& v, AnimationCurve& out, LoadContext& c) {
    AnimationCurve::TangentMode mode = AnimationCurve::TangentMode::Linear;
    if (auto it = v.find("tangents"); it != v.end() && !ReadTangentMode(*it, mode)) {
        c.Error("\"tangents\" must be \"linear\", \"smooth\" or \"constant\"");
        return false;
    }
    auto keys = v.find("keys");
    if (keys == v.end() || !keys->is_array() || keys->empty()) {
        c.Error("a curve needs a non-empty list of \"keys\"");
        return false;
    }
    AnimationCurve curve;
    // Tangents depend on both neighbours, so they wait until all keys are in. With keys [0,0],
    // [1,2], [3,2] and "linear", the middle key gets slope 2 on the left and 0 on the right, which
    // needs the third key.
    std::vector<int> derived;  // keys given without tangents
    for (std::size_t i = 0; i < keys->size(); ++i) {
        const Json& k = (*keys)[i];
        const std::string where = "key " + std::to_string(i) + ": ";
        if (!k.is_array() || (k.size() != 2 && k.size() != 4) || !k[0].is_number() || !k[1].is_number()) {
            c.Error(where + "expected [time, value] or [time, value, inTangent, outTangent]");
            return false;
        }
        float time = 0.0f, value = 0.0f;
        if (!JsonUtil::ToFloat(k[0], time) || !JsonUtil::ToFloat(k[1], value)) {
            c.Error(where + "time and value must be finite");
            return false;
        }
        Keyframe key(time, value);
        if (k.size() == 4 && (!ReadTangent(k[2], key.inTangent) || !ReadTangent(k[3], key.outTangent))) {
            c.Error(where + "a tangent is a number or \"inf\"");
            return false;
        }
        // The comparison uses the converted floats, so times that differ only beyond float
        // precision count as equal. Since each key lands at the end, AddKey cannot meet a taken
        // time and its index stays valid for `derived`.
        if (!curve.empty() && key.time <= curve.endTime()) {
            c.Error(where + "key times must increase");
            return false;
        }
        const int index = curve.AddKey(key);
        if (k.size() == 2) derived.push_back(index);
    }
    for (int index : derived) curve.SetTangents(index, mode);
    out = std::move(curve);
    return true;
}

}  // namespace engine
