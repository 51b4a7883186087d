/*
 * Finds a sound file by name and decodes it on demand, either whole as a chunk or as a music
 * stream. Load only locates the file and caches the clip; Chunk and Music do the decoding, keep
 * the result and remember a failure until ReleaseAudioData resets them.
 */
#include "engine/audio/AudioClip.h"

#include <SDL2/SDL_mixer.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Logger.h"

namespace engine {

void AudioClip::ChunkFree::operator()(Mix_Chunk* chunk) const {
    Mix_FreeChunk(chunk);
}

void AudioClip::MusicFree::operator()(_Mix_Music* music) const {
    Mix_FreeMusic(music);
}

AudioClip::AudioClip(std::string name, std::filesystem::path file)
    : name_(std::move(name)), file_(std::move(file)) {}

AudioClip::~AudioClip() = default;

std::shared_ptr<AudioClip> AudioClip::Load(AssetDatabase& db, std::string_view name) {
    if (auto cached = db.Cached<AudioClip>(kAssetKind, name)) return cached;
    // A .wav is preferred to an .ogg of the same name within one root.
    auto file = db.Resolve(name, {".wav", ".ogg"});
    if (!file) {
        db.ReportMissing(kAssetKind, name);
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>(std::string(name), *file);
    db.Store(kAssetKind, name, clip);
    return clip;
}

void AudioClip::ReportBroken(const char* error) {
    // This flag outlives ReleaseAudioData, so a clip that fails again after the mixer is reopened
    // is not reported twice.
    if (!broken_) {
        Logger::Instance().Write(LogType::Error, "audio clip '" + name_ + "' cannot be decoded: " + error);
    }
    broken_ = true;
}

Mix_Chunk* AudioClip::Chunk() {
    // After a failure this returns null without touching the file again.
    if (chunk_ || chunkFailed_) return chunk_.get();
    chunk_.reset(Mix_LoadWAV(file_.c_str()));
    if (!chunk_) {
        chunkFailed_ = true;
        ReportBroken(Mix_GetError());
        return nullptr;
    }
    int frequency = 0;
    int channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) != 0 && frequency > 0 && channels > 0) {
        // The mixer converts chunks to its output format, so that format gives the length: 16-bit
        // stereo has 4 bytes per frame, and 176400 bytes at 44100 Hz last 1 second.
        const double bytesPerFrame = static_cast<double>(SDL_AUDIO_BITSIZE(format) / 8 * channels);
        length_ = static_cast<float>(chunk_->alen / bytesPerFrame / frequency);
    }
    return chunk_.get();
}

_Mix_Music* AudioClip::Music() {
    if (music_ || musicFailed_) return music_.get();
    music_.reset(Mix_LoadMUS(file_.c_str()));
    if (!music_) {
        musicFailed_ = true;
        ReportBroken(Mix_GetError());
        return nullptr;
    }
    // A length already measured from the chunk is kept. The mixer gives a negative duration when
    // it cannot tell, and the length then stays 0.
    if (length_ <= 0.0f) {
        const double seconds = Mix_MusicDuration(music_.get());
        if (seconds > 0.0) length_ = static_cast<float>(seconds);
    }
    return music_.get();
}

// Must run while the mixer is still open. Clearing the failure flags lets the file be tried again
// later; the length stays known.
void AudioClip::ReleaseAudioData() {
    chunk_.reset();
    music_.reset();
    chunkFailed_ = false;
    musicFailed_ = false;
}

}  // namespace engine
