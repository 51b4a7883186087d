#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "DiskOutput.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioModule.h"
#include "support/EngineHarness.h"

namespace audio_test {

// A headless engine on a folder of generated clips, with an audio module added as a test asks:
//   Audio/Beep  0.2 s of 440 Hz at half scale
//   Audio/Blip  0.05 s of 880 Hz
//   Audio/Hum   2 s of 220 Hz at a quarter scale
class AudioFixture : public ::testing::Test {
protected:
    AudioFixture();

    engine::AudioModule& Start(engine::AudioOptions options = {});
    // Output to the disk driver's file `out`.
    engine::AudioModule& StartDisk(int effectChannels = 16);
    // Shuts the engine down (which closes and flushes the output) and reads what was written.
    DiskOutput Finish();

    engine::Engine& engine() { return harness->engine(); }
    std::shared_ptr<engine::AudioClip> Clip(const std::string& name);

    testing_support::TempDir dir;
    std::filesystem::path out;
    std::vector<std::int16_t> beep;
    std::unique_ptr<testing_support::EngineHarness> harness;
    engine::AudioModule* audio = nullptr;
};

}  // namespace audio_test
