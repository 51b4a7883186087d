/*
 * Takes a code point's length from its lead byte, then checks the bytes that follow.
 */
#include "engine/util/Utf8.h"

namespace engine {

std::size_t Utf8::CodePointLength(std::string_view text, std::size_t i) {
    if (i >= text.size()) return 1;
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t n = 1;
    if (lead >= 0xF0 && lead < 0xF8) {
        n = 4;
    } else if (lead >= 0xE0 && lead < 0xF0) {
        n = 3;
    } else if (lead >= 0xC0 && lead < 0xE0) {
        n = 2;
    }
    // 0xE2 as the second-last byte asks for 3 but has 2, so it counts as 1.
    if (i + n > text.size()) return 1;
    for (std::size_t k = 1; k < n; ++k) {
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 1;
    }
    return n;
}

}  // namespace engine
