#pragma once

#include <string>

namespace rv {

// Device facts the tracking client reports that the native service does not give.
class KorvathDeviceInfo {
public:
    // The engine's own identifier of this device (32 lower-case hexadecimal digits), derived from the
    // system's machine id and different from the native service's device id; stable across runs.
    static std::string EngineDeviceId();
    // The processor's model name, else its architecture.
    static std::string CpuType();
    // Physical memory in megabytes.
    static long long MemoryMegabytes();

    // Graphics facts of the engine's software renderer.
    static constexpr const char* kGpuName = "Software Rasterizer";
    static constexpr int kGpuMemory = 0;
    static constexpr const char* kGpuType = "Software";
};

}  // namespace rv
