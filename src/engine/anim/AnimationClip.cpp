/*
 * Holds the curves and timed events of an animation clip, builds them from JSON and finds the
 * events that a stretch of playback passes. Load goes from the asset cache to the file, then
 * through FromJson, which checks entries with ReadCurve and ReadEvent and leaves out bad ones
 * without giving up the clip. Curves are told apart by path, component and property together.
 * AddEvent keeps events sorted by time, and revision_ rises when curves change but not when an
 * event is added.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

#include "engine/anim/AnimatedProperty.h"
#include "engine/anim/AnimationCurveCodec.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/LoadContext.h"
#include "engine/core/Logger.h"
#include "engine/util/JsonUtil.h"

namespace engine {

namespace {

constexpr std::string_view kCurveMembers[] = {"path", "component", "property", "tangents", "keys"};

// Keeps what follows the last slash: "Anim/Door" gives "Door", and a name without a slash stays
// whole.
std::string ShortName(std::string_view assetName) {
    const auto slash = assetName.rfind('/');
    return std::string(slash == std::string_view::npos ? assetName : assetName.substr(slash + 1));
}

// One entry of "curves"; false (with the error in ctx) when it is not usable.
bool ReadCurve(const Json& entry, AnimationCurveBinding& out, LoadContext& ctx) {
    if (!entry.is_object()) {
        ctx.Error("a curve is an object with \"property\" and \"keys\"");
        return false;
    }
    for (auto it = entry.begin(); it != entry.end(); ++it) {
        if (std::find(std::begin(kCurveMembers), std::end(kCurveMembers), it.key()) ==
            std::end(kCurveMembers)) {
            ctx.Error("unknown member '" + it.key() + "' of a curve");
            return false;
        }
    }
    // Checked before the reads below, since value() throws when a member is present with another
    // type.
    for (const char* key : {"path", "component", "property"}) {
        if (auto it = entry.find(key); it != entry.end() && !it->is_string()) {
            ctx.Error(std::string("\"") + key + "\" must be a string");
            return false;
        }
    }
    out.path = entry.value("path", "");
    out.component = entry.value("component", "");
    out.property = entry.value("property", "");
    // "Transform" and no component mean the same here. Storing one form lets the comparisons for
    // duplicates match both spellings; SetCurve does the same.
    if (out.component == "Transform") out.component.clear();
    if (out.property.empty()) {
        ctx.Error("a curve needs a \"property\"");
        return false;
    }
    AnimatedProperty property{};
    // Only properties without a component can be checked by name here; a component's property is
    // accepted as written.
    if (out.component.empty() && !ParseAnimatedProperty(out.property, property)) {
        ctx.Error("unknown property '" + out.property + "' (a component property needs \"component\")");
        return false;
    }
    return ReadCurveKeys(entry, out.curve, ctx);
}

// Fills `out` only after every check has passed. The time may be negative or past the clip's end;
// such an event is kept, but EventsBetween passes over it.
bool ReadEvent(const Json& entry, AnimationEvent& out, LoadContext& ctx) {
    float time = 0.0f;
    if (!entry.is_object() || !entry.contains("time") || !JsonUtil::ToFloat(entry["time"], time) ||
        !entry.contains("function") || !entry["function"].is_string() ||
        entry["function"].get_ref<const std::string&>().empty()) {
        ctx.Error("an event is {\"time\": seconds, \"function\": name, \"parameter\": text}");
        return false;
    }
    if (auto p = entry.find("parameter"); p != entry.end() && !p->is_string()) {
        ctx.Error("an event's \"parameter\" must be a string");
        return false;
    }
    for (auto it = entry.begin(); it != entry.end(); ++it) {
        if (it.key() != "time" && it.key() != "function" && it.key() != "parameter") {
            ctx.Error("unknown member '" + it.key() + "' of an event");
            return false;
        }
    }
    out.time = time;
    out.function = entry["function"].get<std::string>();
    out.parameter = entry.value("parameter", "");
    return true;
}

}  // namespace

AnimationClip::AnimationClip(std::string name) : name_(std::move(name)) {}

float AnimationClip::length() const {
    // A set length wins even when curves run longer. With 0 the latest curve end or event counts:
    // a curve to 1.5 and an event at 2 give 2, and an empty clip gives 0.
    if (length_ > 0.0f) return length_;
    float end = 0.0f;
    for (const auto& c : curves_) end = std::max(end, c.curve.endTime());
    for (const auto& e : events_) end = std::max(end, e.time);
    return end;
}

bool AnimationClip::SetCurve(std::string path, std::string component, std::string property,
                             AnimationCurve curve) {
    if (component == "Transform") component.clear();
    AnimatedProperty parsed{};
    if (property.empty() || (component.empty() && !ParseAnimatedProperty(property, parsed))) {
        Logger::Instance().Write(LogType::Error, "animation clip '" + name_ + "': unknown property '" +
                                                     property +
                                                     "' (a component property needs a component type)");
        return false;
    }
    auto same = std::find_if(curves_.begin(), curves_.end(), [&](const AnimationCurveBinding& b) {
        return b.path == path && b.component == component && b.property == property;
    });
    // An empty curve removes the binding. Having none to remove still counts as success and raises
    // revision_.
    if (curve.empty()) {
        if (same != curves_.end()) curves_.erase(same);
    } else if (same != curves_.end()) {
        same->curve = std::move(curve);
    } else {
        curves_.push_back({std::move(path), std::move(component), std::move(property), std::move(curve)});
    }
    ++revision_;
    return true;
}

void AnimationClip::ClearCurves() {
    curves_.clear();
    ++revision_;
}

void AnimationClip::AddEvent(AnimationEvent event) {
    // upper_bound places the event after those of equal time, so events at the same moment keep
    // the order they were added in.
    auto at = std::upper_bound(events_.begin(), events_.end(), event.time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    events_.insert(at, std::move(event));
}

// Playback times run on across rounds instead of wrapping. The window leaves out `from` unless
// includeFrom is set and takes in `to`, so back-to-back windows don't report an event on their
// shared edge twice. One event can appear several times in `out`, once per pass. The pointers lead
// into events_ and hold only until that list changes.
void AnimationClip::EventsBetween(double from, double to, bool includeFrom, WrapMode mode,
                                  std::vector<const AnimationEvent*>& out) const {
    out.clear();
    if (events_.empty() || to < from) return;
    const double len = length();
    struct Hit {
        double at;
        std::size_t order;
    };
    std::vector<Hit> hits;
    auto inWindow = [&](double t) { return (includeFrom ? t >= from : t > from) && t <= to; };
    for (std::size_t i = 0; i < events_.size(); ++i) {
        const double et = events_[i].time;
        // A set length can be shorter than the last event; playback doesn't reach events beyond
        // it.
        if (et < 0.0 || et > len) continue;
        // Without looping an event is passed at its own time only. A zero length is handled here
        // too, as it would make the period below zero and divide by it.
        if (!Loops(mode) || len <= 0.0) {
            if (inWindow(et)) hits.push_back({et, i});
            continue;
        }
        const double period = mode == WrapMode::Loop ? len : 2.0 * len;
        double bases[2] = {et, 0.0};
        int count = 1;
        // PingPong passes an inner event again on the way back: with length 2, an event at 0.5 is
        // met at 0.5 and 3.5 in each period of 4. Events at 0 or at the end sit on a turning point
        // and are met once per period, so they get no second base.
        if (mode == WrapMode::PingPong && et > 0.0 && et < len) bases[count++] = 2.0 * len - et;
        for (int b = 0; b < count; ++b) {
            // Starts at the last pass at or before `from`, not at round 0, so long playback costs
            // no extra steps; it is held at 0 because there are no rounds before the start. For
            // Loop with length 2, an event at 0.5 and the window 1.9 to 4.6, k starts at 0: 0.5 is
            // turned down by inWindow, 2.5 and 4.5 are hits, and 6.5 ends the loop.
            double k = std::max(0.0, std::floor((from - bases[b]) / period));
            // t is worked out anew from k each time, so rounding errors don't add up over many
            // rounds.
            for (double t = bases[b] + k * period; t <= to; k += 1.0, t = bases[b] + k * period) {
                if (inWindow(t)) hits.push_back({t, i});
            }
        }
    }
    // Hits were gathered event by event, so they must be put in playback order; those at the same
    // time follow their order in events_.
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        return a.at < b.at || (a.at == b.at && a.order < b.order);
    });
    for (const Hit& h : hits) out.push_back(&events_[h.order]);
}

std::shared_ptr<AnimationClip> AnimationClip::Load(AssetDatabase& db, std::string_view name) {
    if (auto cached = db.Cached<AnimationClip>(kAssetKind, name)) return cached;
    Json j;
    auto file = db.ReadJson(kAssetKind, name, ".anim.json", j);
    // A failed load isn't stored, so the next call tries the file again.
    if (!file) return nullptr;
    LoadContext ctx(file->string(), &db);
    auto clip = FromJson(j, name, ctx);
    if (clip) db.Store(kAssetKind, name, clip);
    return clip;
}

// Returns null only when `j` is not an object. Other errors are reported in ctx, and the clip
// comes back with what could be used.
std::shared_ptr<AnimationClip> AnimationClip::FromJson(const Json& j, std::string_view assetName,
                                                       LoadContext& ctx) {
    if (!j.is_object()) {
        ctx.Error("an animation clip is a JSON object");
        return nullptr;
    }
    auto clip = std::make_shared<AnimationClip>(ShortName(assetName));
    clip->assetName_ = std::string(assetName);
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const Json& v = it.value();
        if (key == "length") {
            // A length of 0 is accepted and leaves length() to work it out from curves and events.
            if (float length = -1.0f; !JsonUtil::ToFloat(v, length) || length < 0.0f) {
                ctx.Error("\"length\" must be a number of seconds, 0 or more");
            } else {
                clip->length_ = length;
            }
        } else if (key == "wrapMode") {
            if (!ParseWrapMode(v, clip->wrapMode_)) {
                ctx.Error("\"wrapMode\" must be \"Once\", \"Loop\", \"PingPong\" or \"ClampForever\"");
            }
        } else if (key == "curves") {
            if (!v.is_array()) {
                ctx.Error("\"curves\" must be a list");
                continue;
            }
            for (std::size_t i = 0; i < v.size(); ++i) {
                ctx.place = "curves[" + std::to_string(i) + "]";
                AnimationCurveBinding binding;
                if (!ReadCurve(v[i], binding, ctx)) continue;
                // The first curve for a binding wins and later ones are reported, unlike SetCurve,
                // which replaces.
                const bool taken =
                    std::any_of(clip->curves_.begin(), clip->curves_.end(), [&](const auto& b) {
                        return b.path == binding.path && b.component == binding.component &&
                               b.property == binding.property;
                    });
                if (taken) {
                    ctx.Error("a second curve for path '" + binding.path + "' property '" + binding.property +
                              "'");
                    continue;
                }
                clip->curves_.push_back(std::move(binding));
            }
            ctx.place.clear();
        } else if (key == "events") {
            if (!v.is_array()) {
                ctx.Error("\"events\" must be a list");
                continue;
            }
            for (std::size_t i = 0; i < v.size(); ++i) {
                ctx.place = "events[" + std::to_string(i) + "]";
                AnimationEvent event;
                // Events may be listed in any order, since AddEvent sorts them in.
                if (ReadEvent(v[i], event, ctx)) clip->AddEvent(std::move(event));
            }
            ctx.place.clear();
        } else {
            ctx.Error("unknown member '" + key + "' of an animation clip");
        }
    }
    // The curves were added directly, without SetCurve, so the revision is raised once here for
    // the whole load.
    ++clip->revision_;
    return clip;
}

}  // namespace engine
