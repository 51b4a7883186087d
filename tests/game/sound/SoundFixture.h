#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioModule.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/core/GameTestFixture.h"

namespace sound_testing {

// A 16-bit mono WAV file of a sine tone.
inline std::string ToneWav(double seconds, double hz, int rate = 22050) {
    const auto frames = static_cast<std::uint32_t>(std::lround(seconds * rate));
    std::string out;
    const auto put = [&](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    out += "RIFF";
    put(36 + frames * 2, 4);
    out += "WAVEfmt ";
    put(16, 4);
    put(1, 2);
    put(1, 2);
    put(static_cast<std::uint32_t>(rate), 4);
    put(static_cast<std::uint32_t>(rate * 2), 4);
    put(2, 2);
    put(16, 2);
    out += "data";
    put(frames * 2, 4);
    for (std::uint32_t i = 0; i < frames; ++i) {
        const double v = 0.5 * std::sin(2.0 * 3.14159265358979 * hz * i / rate);
        put(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(v * 32767.0))), 2);
    }
    return out;
}

// A headless run with the real preference store, the real audio module on the dummy driver and
// clips written by the test under the temporary assets folder.
class SoundFixture : public game_testing::GameFixture {
protected:
    // Writes "Audio/<name>.wav" (a folder may be part of the name): a tone long enough to be still
    // playing while a test looks at it.
    void WriteClip(const std::string& name, double seconds = 5.0, double hz = 440.0) {
        assets.Write("Audio/" + name + ".wav", ToneWav(seconds, hz));
    }

    std::shared_ptr<engine::AudioClip> Clip(const std::string& name) {
        return engine::AudioClip::Load(harness->engine().assets(), "Audio/" + name);
    }

    // Whether the run has loaded the asset of that name (which file a sound was taken from).
    bool Loaded(const std::string& assetName) {
        return harness->engine().assets().Cached<engine::AudioClip>(engine::AudioClip::kAssetKind,
                                                                    assetName) != nullptr;
    }

    engine::AudioModule& Audio() { return engine::AudioModule::Of(harness->engine()); }

    // The "key" of every traced event `ev`, in order.
    std::vector<std::string> Traced(const std::string& ev) {
        std::vector<std::string> keys;
        for (const auto& j : harness->TraceEvents(ev)) keys.push_back(j.value("key", "<no key>"));
        return keys;
    }

    void Step(int frames = 1) { harness->Step(frames); }
};

}  // namespace sound_testing
