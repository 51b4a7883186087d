#pragma once

#include <cstdint>

namespace engine {

// One sound started on an effect channel. It stays valid after the sound ends, and stops naming
// anything once its channel has been given to another sound.
struct AudioVoice {
    int channel = -1;
    std::uint64_t id = 0;  // 0: nothing was started

    explicit operator bool() const { return id != 0; }
};

}  // namespace engine
