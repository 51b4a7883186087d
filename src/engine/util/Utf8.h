#pragma once

#include <cstddef>
#include <string_view>

namespace engine {

// UTF-8 text walked a code point at a time.
class Utf8 {
public:
    // Bytes of the code point that starts at byte `i` (1 to 4); a malformed or cut-off sequence counts
    // as one byte, so a walk always moves on.
    static std::size_t CodePointLength(std::string_view text, std::size_t i);
};

}  // namespace engine
