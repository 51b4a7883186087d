#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

struct Mix_Chunk;
struct _Mix_Music;

namespace engine {

class AssetDatabase;

// A sound asset "Audio/<name>" read from "<name>.wav" or "<name>.ogg". The samples are decoded by
// the audio module on first use: whole for effect channels, streamed for the music channel. A file
// that cannot be decoded is reported once and plays nothing.
class AudioClip {
public:
    static constexpr const char* kAssetKind = "AudioClip";

    AudioClip(std::string name, std::filesystem::path file);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    const std::filesystem::path& file() const { return file_; }
    // Seconds of sound; 0 until it has been decoded.
    float length() const { return length_; }
    // True once decoding has failed.
    bool broken() const { return broken_; }

    static std::shared_ptr<AudioClip> Load(AssetDatabase& db, std::string_view name);

private:
    friend class AudioModule;
    struct ChunkFree {
        void operator()(Mix_Chunk* chunk) const;
    };
    struct MusicFree {
        void operator()(_Mix_Music* music) const;
    };
    // Both need the mixer open; null (reported once) when the file cannot be decoded.
    Mix_Chunk* Chunk();
    _Mix_Music* Music();
    void ReleaseAudioData();
    void ReportBroken(const char* error);

    std::string name_;
    std::filesystem::path file_;
    std::unique_ptr<Mix_Chunk, ChunkFree> chunk_;
    std::unique_ptr<_Mix_Music, MusicFree> music_;
    float length_ = 0.0f;
    bool chunkFailed_ = false;
    bool musicFailed_ = false;
    bool broken_ = false;
};

}  // namespace engine
