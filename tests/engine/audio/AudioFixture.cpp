/*
 * Gives each audio test a temp folder of generated clips and an engine whose audio module it can
 * start, read back and start again. The harness owns the engine, the engine owns the module, and
 * `audio` only points at it, so the pointer is cleared before each teardown.
 */
#include "AudioFixture.h"

#include "WaveFile.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"

namespace audio_test {

AudioFixture::AudioFixture() : out(dir.path() / "out.raw"), beep(SineSamples(0.2, 440, 0.5)) {
    dir.Write("Audio/Beep.wav", WaveFile(beep));
    dir.Write("Audio/Blip.wav", WaveFile(SineSamples(0.05, 880, 0.5)));
    dir.Write("Audio/Hum.wav", WaveFile(SineSamples(2.0, 220, 0.25)));
}

engine::AudioModule& AudioFixture::Start(engine::AudioOptions options) {
    audio = nullptr;
    // Without this, make_unique would build the new engine before the assignment destroyed the old
    // one.
    harness.reset();  // one engine at a time
    harness = std::make_unique<testing_support::EngineHarness>(dir.path());
    auto module = std::make_unique<engine::AudioModule>(harness->engine(), std::move(options));
    // Taken before the move empties `module`. The object keeps its address when the engine becomes
    // its owner.
    audio = module.get();
    harness->engine().AddModule(std::move(module));
    return *audio;
}

engine::AudioModule& AudioFixture::StartDisk(int effectChannels) {
    engine::AudioOptions options;
    options.diskFile = out;
    options.effectChannels = effectChannels;
    return Start(options);
}

DiskOutput AudioFixture::Finish() {
    audio = nullptr;
    harness.reset();
    return DiskOutput(out);
}

std::shared_ptr<engine::AudioClip> AudioFixture::Clip(const std::string& name) {
    return engine::AudioClip::Load(engine().assets(), name);
}

}  // namespace audio_test
