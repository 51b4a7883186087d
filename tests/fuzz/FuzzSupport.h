// Shared pieces of the fuzz harnesses: each harness defines LLVMFuzzerTestOneInput; it is linked either
// with libFuzzer (scripts/fuzz) or with ReplayMain.cpp, which feeds it every file of a corpus.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string_view>

namespace engine {
class Engine;
}

namespace fuzz_support {

// The input as text.
inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// A property the loader must keep; a broken one aborts, which both drivers report.
inline void Require(bool holds) {
    if (!holds) std::abort();
}

// One headless engine for the whole run, on a private asset and data folder (made on first use, the log
// silenced); the asset folder is where a harness writes the file it loads.
engine::Engine& SharedEngine();
const std::filesystem::path& AssetFolder();

}  // namespace fuzz_support
