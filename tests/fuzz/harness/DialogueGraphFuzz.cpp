// Dialogue graph text, read as a level's script is: never a crash.
#include <string>

#include "FuzzSupport.h"
#include "dialogue/DialogueGraph.h"
#include "engine/core/Engine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Engine& e = fuzz_support::SharedEngine();
    const auto graph = dialogue::DialogueGraph::Parse(fuzz_support::Text(data, size), "fuzz.graph.json", "fuzz",
                                                      &e.assets());
    (void)graph;
    return 0;
}
