#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

using Json = nlohmann::ordered_json;

// JSON text in and out. Output is the compact form with members in insertion order, UTF-8 as is.
class JsonUtil {
public:
    /// False with "line L, column C: reason" in `error` when the text is not JSON or holds a number
    /// beyond the double range; never throws.
    static bool Parse(std::string_view text, Json& out, std::string& error);
    /// As Parse; the error names the file.
    static bool ParseFile(const std::filesystem::path& file, Json& out, std::string& error);
    /// The compact text; broken UTF-8 in strings is replaced, never thrown.
    static std::string Dump(const Json& value);
    /// A double whose shortest text equals the float's shortest text (0.1f is written 0.1).
    static double FloatValue(float f);
    /// The whole file's bytes; false when it cannot be read.
    static bool ReadFile(const std::filesystem::path& file, std::string& out);
    /// A number as a float; false (and `out` untouched) for anything else or a number beyond the
    /// float range.
    static bool ToFloat(const Json& v, float& out);
    /// A whole number as an int; false (and `out` untouched) for anything else or a number beyond the
    /// int range.
    static bool ToInt(const Json& v, int& out);
    /// Reads the whole-number member `name` of `record` into `out` when it is there (and, with
    /// `nullIsAbsent`, not null); false with `error` when it is not a whole number or leaves the int range.
    static bool ReadIntMember(const Json& record, const char* name, int& out, std::string& error,
                              bool nullIsAbsent = false);
};

}  // namespace engine
