/*
 * Converts field values between JSON and C++ types, with one codec for each type. Read checks the
 * JSON's shape, and on a mismatch reports an error to the load context and returns false; Write
 * produces a form that the matching Read accepts. The codecs made of several floats share
 * Components for reading and FloatList for writing. The json_access functions wrap single
 * operations of the JSON library, and the whole-number codecs read through its GetInt64.
 */
#include "engine/core/FieldCodec.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "engine/util/JsonUtil.h"

namespace engine {

namespace json_access {
bool IsNull(const Json& v) { return v.is_null(); }
bool IsArray(const Json& v) { return v.is_array(); }
// Null counts as 0 and a plain value such as a number as 1, so a size alone does not show that v
// is an array.
std::size_t Size(const Json& v) { return v.size(); }
// The caller must make sure that v is an array and i is below Size; const indexing neither checks
// the range nor adds an element.
const Json& At(const Json& v, std::size_t i) { return v[i]; }
// Takes a whole number in either notation: 3 and 3.0 both give 3, while 2.5 and "3" are refused.
// On false, out is left as it was.
bool GetInt64(const Json& v, std::int64_t& out) {
    if (v.is_number_integer()) {
        out = v.get<std::int64_t>();
        return true;
    }
    if (v.is_number_float()) {
        double d = v.get<double>();
        // NaN fails the equality and infinity the size test. The bound lies just under the 64-bit
        // limit of about 9.22e18, so the cast cannot overflow.
        if (std::floor(d) == d && std::fabs(d) < 9.0e18) {
            out = static_cast<std::int64_t>(d);
            return true;
        }
    }
    return false;
}
bool GetString(const Json& v, std::string& out) {
    if (!v.is_string()) return false;
    out = v.get<std::string>();
    return true;
}
void SetNull(Json& v) {
    v = nullptr;
}
void SetInt64(Json& v, std::int64_t n) {
    v = n;
}
void SetString(Json& v, const std::string& s) {
    v = s;
}
void SetList(Json& v) {
    v = Json::array();
}
// Adds a null element and returns it for the caller to fill in. A value that is not an array is
// replaced by an empty one first, which drops its content. The reference holds only until the next
// Append to the same list, which may move the elements.
Json& Append(Json& v) {
    if (!v.is_array()) v = Json::array();
    v.push_back(nullptr);
    return v.back();
}
}  // namespace json_access

namespace {
// Writes only as many floats as the array has, so the caller's presets stand for the missing ones.
// A bad element leaves out partly written, which is why the codecs pass a local array and copy it
// after success.
bool Floats(const Json& v, float* out, std::size_t minCount, std::size_t maxCount) {
    if (!v.is_array() || v.size() < minCount || v.size() > maxCount) return false;
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (!JsonUtil::ToFloat(v[i], out[i])) return false;
    }
    return true;
}
// Vectors are [x, y(, z)] or {"x":…, "y":…}.
bool Components(const Json& v, float* out, const char* const* names, std::size_t minCount, std::size_t maxCount) {
    if (v.is_array()) return Floats(v, out, minCount, maxCount);
    if (!v.is_object()) return false;
    for (std::size_t i = 0; i < maxCount; ++i) {
        auto it = v.find(names[i]);
        if (it == v.end()) {
            // The first minCount names are required and later ones keep the caller's preset. For
            // Vector3, {"x":1, "y":2} passes with z at 0, but {"x":1, "z":2} fails. Other keys in
            // the object are ignored.
            if (i < minCount) return false;
            continue;
        }
        if (!JsonUtil::ToFloat(*it, out[i])) return false;
    }
    return true;
}
Json FloatList(std::initializer_list<float> values) {
    Json list = Json::array();
    // A double holds every float exactly, so widening loses nothing, though 0.1f may show up in
    // the file as 0.10000000149.
    for (float f : values) list.push_back(static_cast<double>(f));
    return list;
}
}  // namespace

std::string FieldCodec<bool>::TypeName() { return "bool"; }
bool FieldCodec<bool>::Read(const Json& v, bool& out, LoadContext& c) {
    if (v.is_boolean()) {
        out = v.get<bool>();
        return true;
    }
    if (v.is_number_integer()) {  // flags stored as 1 and 0
        // Any integer but 0 counts as true. A number written as 1.0 is not an integer to the JSON
        // library and ends in the error.
        out = v.get<std::int64_t>() != 0;
        return true;
    }
    c.Error("expected true or false");
    return false;
}

bool FieldCodec<bool>::Write(const bool& value, Json& out, WriteContext&) {
    out = value;
    return true;
}

std::string FieldCodec<int>::TypeName() { return "int"; }
bool FieldCodec<int>::Read(const Json& v, int& out, LoadContext& c) {
    std::int64_t n = 0;
    // The value is read at 64 bits and then checked against int, so 3000000000 is reported instead
    // of wrapping to a negative number.
    if (!json_access::GetInt64(v, n) || n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) {
        c.Error("expected a whole number");
        return false;
    }
    out = static_cast<int>(n);
    return true;
}

bool FieldCodec<int>::Write(const int& value, Json& out, WriteContext&) {
    out = value;
    return true;
}

std::string FieldCodec<std::int64_t>::TypeName() { return "long"; }
bool FieldCodec<std::int64_t>::Read(const Json& v, std::int64_t& out, LoadContext& c) {
    // 5.0 is accepted as 5 here too, since GetInt64 takes whole floats.
    if (!json_access::GetInt64(v, out)) {
        c.Error("expected a whole number");
        return false;
    }
    return true;
}

bool FieldCodec<std::int64_t>::Write(const std::int64_t& value, Json& out, WriteContext&) {
    out = value;
    return true;
}

std::string FieldCodec<float>::TypeName() { return "float"; }
bool FieldCodec<float>::Read(const Json& v, float& out, LoadContext& c) {
    if (!v.is_number()) {
        c.Error("expected a number");
        return false;
    }
    // The type was checked above, so a failure here is about the size of the number and gets its
    // own message.
    if (!JsonUtil::ToFloat(v, out)) {
        c.Error("the number is beyond the float range");
        return false;
    }
    return true;
}

bool FieldCodec<float>::Write(const float& value, Json& out, WriteContext&) {
    out = static_cast<double>(value);
    return true;
}

std::string FieldCodec<double>::TypeName() { return "double"; }
bool FieldCodec<double>::Read(const Json& v, double& out, LoadContext& c) {
    if (!v.is_number()) {
        c.Error("expected a number");
        return false;
    }
    // Integers are accepted as well; beyond 2^53 they may be rounded to the nearest double.
    out = v.get<double>();
    return true;
}

bool FieldCodec<double>::Write(const double& value, Json& out, WriteContext&) {
    out = value;
    return true;
}

std::string FieldCodec<std::string>::TypeName() { return "string"; }
bool FieldCodec<std::string>::Read(const Json& v, std::string& out, LoadContext& c) {
    // Null stands for an empty string here, while the bool and number codecs report it as an
    // error.
    if (v.is_null()) {
        out.clear();
        return true;
    }
    if (!v.is_string()) {
        c.Error("expected a string");
        return false;
    }
    out = v.get<std::string>();
    return true;
}

bool FieldCodec<std::string>::Write(const std::string& value, Json& out, WriteContext&) {
    out = value;
    return true;
}

std::string FieldCodec<Vector2>::TypeName() { return "Vector2"; }
bool FieldCodec<Vector2>::Read(const Json& v, Vector2& out, LoadContext& c) {
    static const char* const names[] = {"x", "y"};
    float f[2] = {0, 0};
    // Exactly two components: a list of three is an error, not cut short.
    if (!Components(v, f, names, 2, 2)) {
        c.Error("expected [x, y]");
        return false;
    }
    out = {f[0], f[1]};
    return true;
}

bool FieldCodec<Vector2>::Write(const Vector2& value, Json& out, WriteContext&) {
    out = FloatList({value.x, value.y});
    return true;
}

std::string FieldCodec<Vector3>::TypeName() { return "Vector3"; }
bool FieldCodec<Vector3>::Read(const Json& v, Vector3& out, LoadContext& c) {
    static const char* const names[] = {"x", "y", "z"};
    float f[3] = {0, 0, 0};
    // z may be left out, so [1, 2] gives (1, 2, 0) and 2D data can fill a Vector3.
    if (!Components(v, f, names, 2, 3)) {
        c.Error("expected [x, y, z]");
        return false;
    }
    out = {f[0], f[1], f[2]};
    return true;
}

bool FieldCodec<Vector3>::Write(const Vector3& value, Json& out, WriteContext&) {
    out = FloatList({value.x, value.y, value.z});
    return true;
}

std::string FieldCodec<Quaternion>::TypeName() { return "Rotation"; }
bool FieldCodec<Quaternion>::Read(const Json& v, Quaternion& out, LoadContext& c) {
    // Euler degrees [x, y, z], or a bare number for a rotation about z.
    if (float z = 0; JsonUtil::ToFloat(v, z)) {
        out = Quaternion::Euler(0, 0, z);
        return true;
    }
    static const char* const names[] = {"x", "y", "z"};
    float f[3] = {0, 0, 0};
    // All three angles are required: [0, 90] is an error, unlike a two-element Vector3.
    if (!Components(v, f, names, 3, 3)) {
        c.Error("expected Euler degrees [x, y, z]");
        return false;
    }
    out = Quaternion::Euler(f[0], f[1], f[2]);
    return true;
}

// Always writes the three-angle form, so a rotation that was read from a bare number is saved as a
// list.
bool FieldCodec<Quaternion>::Write(const Quaternion& value, Json& out, WriteContext&) {
    const Vector3 e = value.eulerAngles();
    out = FloatList({e.x, e.y, e.z});
    return true;
}

std::string FieldCodec<Color>::TypeName() { return "Color"; }
bool FieldCodec<Color>::Read(const Json& v, Color& out, LoadContext& c) {
    // [r, g, b(, a)] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
    if (v.is_string()) {
        std::string s = v.get<std::string>();
        auto hex = [](unsigned char ch) { return std::isxdigit(ch) != 0; };
        // Each digit is checked first because strtoul would stop quietly at a bad character and
        // return what it had. A string that fails falls through to Components, which takes only
        // arrays and objects, and so ends in the error below.
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#' && std::all_of(s.begin() + 1, s.end(), hex)) {
            unsigned long n = std::strtoul(s.c_str() + 1, nullptr, 16);
            // Six digits are shifted up to make room for a full alpha, so both lengths unpack
            // alike: "#FF8000" becomes FF8000FF, which gives r 1, g 128/255 (about 0.5), b 0 and a
            // 1.
            if (s.size() == 7) n = (n << 8) | 0xFFu;
            out = {static_cast<float>((n >> 24) & 0xFF) / 255.0f, static_cast<float>((n >> 16) & 0xFF) / 255.0f,
                   static_cast<float>((n >> 8) & 0xFF) / 255.0f, static_cast<float>(n & 0xFF) / 255.0f};
            return true;
        }
    }
    static const char* const names[] = {"r", "g", "b", "a"};
    // Only alpha can keep its preset, as the first three are required: [1, 0, 0] is an opaque red.
    float f[4] = {1, 1, 1, 1};
    if (!Components(v, f, names, 3, 4)) {
        c.Error("expected a colour [r, g, b, a] or \"#RRGGBB\"");
        return false;
    }
    out = {f[0], f[1], f[2], f[3]};
    return true;
}

// Saved as a list of floats even if it was read from hex, so channels are neither rounded to 8
// bits nor clamped to 0..1.
bool FieldCodec<Color>::Write(const Color& value, Json& out, WriteContext&) {
    out = FloatList({value.r, value.g, value.b, value.a});
    return true;
}

std::string FieldCodec<Rect>::TypeName() { return "Rect"; }
bool FieldCodec<Rect>::Read(const Json& v, Rect& out, LoadContext& c) {
    static const char* const names[] = {"x", "y", "width", "height"};
    float f[4] = {0, 0, 0, 0};
    // All four values are required, and their signs are not checked, so a negative width or height
    // passes through.
    if (!Components(v, f, names, 4, 4)) {
        c.Error("expected a rectangle [x, y, width, height]");
        return false;
    }
    out = {f[0], f[1], f[2], f[3]};
    return true;
}

bool FieldCodec<Rect>::Write(const Rect& value, Json& out, WriteContext&) {
    // The order must match the names in Read, because a list is read back by position.
    out = FloatList({value.x, value.y, value.width, value.height});
    return true;
}

}  // namespace engine
