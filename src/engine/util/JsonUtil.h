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
    // False with "line L, column C: reason" in `error` when the text is not JSON.
    static bool Parse(std::string_view text, Json& out, std::string& error);
    // As Parse; the error names the file.
    static bool ParseFile(const std::filesystem::path& file, Json& out, std::string& error);
    static std::string Dump(const Json& value);
    // A double whose shortest text equals the float's shortest text (0.1f is written 0.1).
    static double FloatValue(float f);
    static bool ReadFile(const std::filesystem::path& file, std::string& out);
};

}  // namespace engine
