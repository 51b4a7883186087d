/*
 * Maps playback time into a clip's length according to the wrap mode, and converts modes to and
 * from JSON. One table, kModes, serves both directions, so a mode must be listed there to be read
 * or to be written under its own name. Reading takes a name or a number, while writing produces
 * the name.
 */
#include "engine/anim/WrapMode.h"

#include <algorithm>
#include <cmath>

#include "engine/core/LoadContext.h"
#include "engine/util/JsonUtil.h"

namespace engine {

namespace {
struct NamedMode {
    const char* name;
    WrapMode mode;
};
constexpr NamedMode kModes[] = {{"Default", WrapMode::Default},
                                {"Once", WrapMode::Once},
                                {"Loop", WrapMode::Loop},
                                {"PingPong", WrapMode::PingPong},
                                {"ClampForever", WrapMode::ClampForever}};
}  // namespace

double WrapTime(double t, double length, WrapMode mode) {
    // Written as a negation so that a NaN length also gives 0, as zero and negative lengths do;
    // fmod by zero would give NaN.
    if (!(length > 0.0)) return 0.0;
    switch (mode) {
        case WrapMode::Loop: {
            double r = std::fmod(t, length);
            // fmod keeps the sign of t: with length 2, t = -0.5 gives -0.5, moved up to 1.5. At t
            // = 2 the result is 0, not the end.
            return r < 0.0 ? r + length : r;
        }
        case WrapMode::PingPong: {
            double p = std::fmod(t, 2.0 * length);
            if (p < 0.0) p += 2.0 * length;
            // One period is there and back: with length 2, t = 3 lies on the way back and shows 4
            // - 3 = 1.
            return p <= length ? p : 2.0 * length - p;
        }
        default:
            return std::clamp(t, 0.0, length);
    }
}

bool EndsByItself(WrapMode mode) {
    return mode == WrapMode::Once || mode == WrapMode::Default;
}

bool Loops(WrapMode mode) {
    return mode == WrapMode::Loop || mode == WrapMode::PingPong;
}

const char* WrapModeName(WrapMode mode) {
    for (const auto& m : kModes) {
        if (m.mode == mode) return m.name;
    }
    return "Default";
}

bool ParseWrapMode(const Json& value, WrapMode& out) {
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        for (const auto& m : kModes) {
            if (text == m.name) {
                out = m.mode;
                return true;
            }
        }
        return false;
    }
    // Fractional numbers such as 2.0 are refused, and an integer between the modes, such as 3,
    // matches no entry. On failure out keeps its value.
    if (value.is_number_integer()) {
        const auto n = value.get<std::int64_t>();
        for (const auto& m : kModes) {
            if (n == static_cast<std::int64_t>(m.mode)) {
                out = m.mode;
                return true;
            }
        }
    }
    return false;
}

std::string FieldCodec<WrapMode>::TypeName() {
    return "WrapMode";
}

bool FieldCodec<WrapMode>::Read(const Json& v, WrapMode& out, LoadContext& c) {
    if (ParseWrapMode(v, out)) return true;
    c.Error(
        "expected a wrap mode (\"Default\", \"Once\", \"Loop\", \"PingPong\", \"ClampForever\" or 0, 1, 2, "
        "4, 8)");
    return false;
}

bool FieldCodec<WrapMode>::Write(const WrapMode& value, Json& out, WriteContext&) {
    out = WrapModeName(value);
    return true;
}

}  // namespace engine
