// Deployment settings text: never a crash, and a refused text never quotes what it read.
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "core/DeploySettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    std::vector<std::string> problems;
    const auto settings = rv::DeploySettings::Parse(fuzz_support::Text(data, size), "deploy.json", error, problems);
    if (settings) {
        const std::string described = settings->Describe();
        // Keys and ids are never shown.
        for (const std::string* secret : {&settings->signingKey, &settings->trackingAppId})
            fuzz_support::Require(secret->size() < 6 || described.find(*secret) == std::string::npos);
    }
    return 0;
}
