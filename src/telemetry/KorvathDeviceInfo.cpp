/*
 * Gathers device facts from Linux system files and calls, falling back when a source gives
 * nothing. The device id is hashed from the first source that has text, the processor name falls
 * back to the architecture, and the memory size to 0.
 */
#include "telemetry/KorvathDeviceInfo.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <fstream>

#include "engine/core/Application.h"
#include "engine/net/Md5.h"

namespace rv {

namespace {

std::string Trimmed(std::string text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

std::string FirstLine(const char* file) {
    std::ifstream in(file);
    std::string line;
    if (in) std::getline(in, line);
    return Trimmed(line);
}

}  // namespace

std::string KorvathDeviceInfo::EngineDeviceId() {
    // Worked out by the first call and kept, so later calls read no files.
    static const std::string id = [] {
        std::string machine = FirstLine("/etc/machine-id");
        if (machine.empty()) machine = FirstLine("/var/lib/dbus/machine-id");
        // Without a machine id the data folder stands for the installation.
        if (machine.empty()) machine = engine::Application::persistentDataPath();
        // Hashed with the game's own prefix: the system's id itself never leaves the device.
        return engine::Md5::Hex("riddlevilla-device:" + machine);
    }();
    return id;
}

std::string KorvathDeviceInfo::CpuType() {
    std::ifstream in("/proc/cpuinfo");
    std::string line;
    while (in && std::getline(in, line)) {
        // Matches at position 0 only; the first such line with a name after its colon ends the
        // search.
        if (line.rfind("model name", 0) != 0) continue;
        const auto colon = line.find(':');
        if (colon != std::string::npos) {
            std::string name = Trimmed(line.substr(colon + 1));
            if (!name.empty()) return name;
        }
    }
    utsname system{};
    if (uname(&system) == 0) return system.machine;
    return "unknown";
}

long long KorvathDeviceInfo::MemoryMegabytes() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) return 0;
    // Widened before multiplying so that a 32-bit long cannot overflow: 1000000 pages of 4096
    // bytes give 3906.
    return static_cast<long long>(pages) * pageSize / (1024 * 1024);
}

}  // namespace rv
