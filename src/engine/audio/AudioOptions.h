#pragma once

#include <filesystem>
#include <string>

namespace engine {

// How the audio module opens its output.
struct AudioOptions {
    // An SDL audio driver ("pulseaudio", "alsa", "disk", "dummy", ...). Empty: headless runs use "disk"
    // when diskFile is set and "dummy" otherwise; runs with a window use the system's default.
    std::string driver;
    // Where the "disk" driver writes its raw samples (signed 16-bit, interleaved, native byte order).
    std::filesystem::path diskFile;
    int frequency = 44100;
    int chunkFrames = 1024;  // sample frames mixed at a time
    int effectChannels = 16;
};

}  // namespace engine
