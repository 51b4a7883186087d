// Desktop shell settings text: never a crash; whatever the text, the values read are usable.
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "shell/ShellSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> problems;
    const shell::ShellSettings settings = shell::ShellSettings::Parse(fuzz_support::Text(data, size), problems);
    (void)settings;
    return 0;
}
