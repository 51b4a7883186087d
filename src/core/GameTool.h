#pragma once

#include <string>
#include <string_view>

namespace rv {

// Named values of any kind on the preference store, each written at once.
class GameTool {
public:
    static void SetConfig(std::string_view name, std::string_view value);
    static void SetConfig(std::string_view name, const char* value) {
        SetConfig(name, std::string_view(value));
    }
    static void SetConfig(std::string_view name, int value);
    static void SetConfig(std::string_view name, float value);
    static std::string GetConfig(std::string_view name, std::string_view defaultValue);
    static int GetConfig_Int(std::string_view name, int defaultValue);
    static float GetConfig_Float(std::string_view name, float defaultValue);
};

}  // namespace rv
