#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace rv {

// Named configuration values fetched by the native shell into the preference store ("rmtcfg_" + name),
// falling back to the defaults packaged in "store/remoteconfig.plist".
class RemoteConfig {
public:
    using Values = std::map<std::string, std::string, std::less<>>;

    static constexpr const char* localConfigFile = "store/remoteconfig.plist";
    static constexpr const char* prefPrefix = "rmtcfg_";
    static constexpr const char* remoteConfigInitKey = "rmtcfg_inited";

    // The shell has fetched the remote values.
    static bool IsInited();
    // The stored value when not empty, else the packaged default, else nothing.
    static std::optional<std::string> GetRemoteConfigValue(std::string_view key);
    // The value as a decimal number; 0 when there is none, and 0 (logged) when it is not a number.
    static int GetRemoteConfigIntValue(std::string_view key);
    static float GetRemoteConfigFloatValue(std::string_view key);

    // The packaged defaults, read once through the native service.
    static std::shared_ptr<const Values> defaultValueDict();
    // Defaults from a property list (XML or binary) whose root is an array of dictionaries with a
    // "ConfigId" and a "DefaultValue". What cannot be used is left out and described in `problem`.
    static Values ParseDefaults(std::string_view bytes, std::string& problem);
};

}  // namespace rv
