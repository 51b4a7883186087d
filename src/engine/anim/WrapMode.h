#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class LoadContext;
class WriteContext;
using Json = nlohmann::ordered_json;
template <class T>
struct FieldCodec;

// How playback goes on past the end of a clip or curve. The numbers are the stored form; the names
// ("Once", "Loop", "PingPong", "ClampForever", "Default") are accepted as well.
enum class WrapMode {
    Default = 0,       // whatever the clip says (a clip's own Default plays once)
    Once = 1,          // stops at the end, holding the last key
    Loop = 2,          // starts over
    PingPong = 4,      // runs back and forth
    ClampForever = 8,  // holds the last key and keeps playing
};

// The time within [0, length] that unwrapped playback time `t` shows.
double WrapTime(double t, double length, WrapMode mode);
// Once and Default end by themselves; the others play until stopped.
bool EndsByItself(WrapMode mode);
bool Loops(WrapMode mode);
const char* WrapModeName(WrapMode mode);
// A name or its number; false for anything else.
bool ParseWrapMode(const Json& value, WrapMode& out);

template <>
struct FieldCodec<WrapMode> {
    static std::string TypeName();
    static bool Read(const Json& v, WrapMode& out, LoadContext& c);
    static bool Write(const WrapMode& value, Json& out, WriteContext& c);
};

}  // namespace engine
