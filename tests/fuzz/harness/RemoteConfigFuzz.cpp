// Packaged remote-configuration defaults (a property list, XML or binary): never a crash.
#include <string>

#include "FuzzSupport.h"
#include "telemetry/RemoteConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string problem;
    const auto values = rv::RemoteConfig::ParseDefaults(fuzz_support::Text(data, size), problem);
    (void)values;
    return 0;
}
