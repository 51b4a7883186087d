#pragma once

#include <cstdint>

namespace engine {

// Stencil test and write of a draw, on the 8-bit stencil buffer of the target. A pixel is drawn when
// (stencil & readMask) compares true with (ref & readMask); where it is drawn and the source alpha is
// above alphaCutoff, a writing state sets stencil = (stencil & ~writeMask) | (writeValue & writeMask).
struct StencilState {
    enum class Compare : std::uint8_t { Always, Equal, NotEqual };
    Compare compare = Compare::Always;
    std::uint8_t ref = 0;
    std::uint8_t readMask = 0xFF;
    bool write = false;
    std::uint8_t writeValue = 0;
    std::uint8_t writeMask = 0xFF;
    float alphaCutoff = 0.0f;
    bool colorWrite = true;

    bool active() const { return compare != Compare::Always || write; }
};

}  // namespace engine
