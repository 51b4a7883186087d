// Scripted input files (--input): never a crash; a refused script says why in one line.
#include <optional>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "engine/input/ScriptedInput.h"
#include "engine/util/JsonUtil.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Json doc;
    std::string error;
    if (!engine::JsonUtil::Parse(fuzz_support::Text(data, size), doc, error)) return 0;
    std::optional<std::string> scene;
    std::vector<engine::ScriptedInput::Step> steps;
    if (!engine::ScriptedInput::Parse(doc, scene, steps, error)) fuzz_support::Require(!error.empty());
    return 0;
}
