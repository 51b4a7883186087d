#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace shell {

// The desktop's stable device id: 32 lowercase hexadecimal digits, made once and kept in the data folder.
class DeviceId {
public:
    static constexpr const char* kFileName = "device-id";
    static constexpr const char* kBadFileName = "device-id.bad";

    // The id kept in `dataDir`, made and kept there when there is none. A kept file that does not hold an
    // id is moved aside to kBadFileName and replaced. When the folder cannot be written the id is made
    // anyway (and logged); it then lasts for this run only.
    static std::string LoadOrCreate(const std::filesystem::path& dataDir);
    static bool IsValid(std::string_view id);
    static std::string Make();
};

}  // namespace shell
