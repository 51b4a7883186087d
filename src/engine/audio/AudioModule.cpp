/*
 * Plays sound effects on a fixed set of mixer channels and one piece of music beside them. The
 * output is opened by the first play request, which falls back to a silent driver if need be. Each
 * effect gets a voice made of a channel and a rising id, and the calls that take a voice check the
 * id first, so an old voice cannot touch a sound that has since taken its channel. Clips are held
 * while they play, and a weak list of decoded clips lets Close free their samples before the mixer
 * shuts down. The mixer's thread shares only the byte counters with the rest.
 */
#include "engine/audio/AudioModule.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/core/Logger.h"

namespace engine {

namespace {

// Scales 0 to 1 onto the mixer's range: 0.5 gives 64 of 128. Values above 1 are capped, and
// negative ones and NaN become silence.
int MixVolume(float volume) {
    if (!(volume > 0.0f)) return 0;
    return static_cast<int>(std::lround(std::min(volume, 1.0f) * MIX_MAX_VOLUME));
}

// Runs on the mixer's thread each time it mixes a piece of a channel.
void SDLCALL CountMixed(int /*channel*/, void* /*stream*/, int len, void* udata) {
    static_cast<std::atomic<std::uint64_t>*>(udata)->fetch_add(static_cast<std::uint64_t>(len),
                                                               std::memory_order_relaxed);
}

}  // namespace

struct AudioModule::Impl {
    struct Channel {
        std::shared_ptr<AudioClip> clip;
        std::uint64_t id = 0;  // the voice playing or last played; higher ids started later
        // Added to on the mixer's thread and read by PlayedSeconds, hence atomic.
        std::atomic<std::uint64_t> mixedBytes{0};
    };

    Impl(Engine& e, AudioOptions o) : engine(e), options(std::move(o)) {}

    Engine& engine;
    AudioOptions options;
    bool open = false;
    // Set once even the dummy driver has failed; it is not cleared, so later plays give up at once
    // without logging again.
    bool failed = false;
    std::string driver;
    double bytesPerSecond = 0.0;
    // Held by pointer because the mixer keeps the address of a channel's counter, and an atomic
    // cannot be moved.
    std::vector<std::unique_ptr<Channel>> channels;
    // Keeps counting across Close and a later reopening, so voices from before match no new sound.
    std::uint64_t lastId = 0;
    std::shared_ptr<AudioClip> music;
    // Weak, so that being listed here does not keep a clip in memory.
    std::vector<std::weak_ptr<AudioClip>> decoded;
};

AudioModule::AudioModule(Engine& engine, AudioOptions options)
    : impl_(std::make_unique<Impl>(engine, std::move(options))) {
    // PlayEffect relies on at least one channel being there to pick.
    if (impl_->options.effectChannels < 1) impl_->options.effectChannels = 1;
    if (impl_->options.frequency <= 0) impl_->options.frequency = 44100;
    if (impl_->options.chunkFrames <= 0) impl_->options.chunkFrames = 1024;
}

AudioModule::~AudioModule() {
    Close();
}

// Returns the engine's audio module, adding one with default options if there is none. The
// reference is taken before ownership moves to the engine.
AudioModule& AudioModule::Of(Engine& engine) {
    if (AudioModule* m = engine.FindModule<AudioModule>()) return *m;
    auto module = std::make_unique<AudioModule>(engine);
    AudioModule& ref = *module;
    engine.AddModule(std::move(module));
    return ref;
}

bool AudioModule::isOpen() const {
    return impl_->open;
}
const std::string& AudioModule::driverName() const {
    return impl_->driver;
}
const AudioOptions& AudioModule::options() const {
    return impl_->options;
}

bool AudioModule::EnsureOpen() {
    Impl& m = *impl_;
    if (m.open) return true;
    if (m.failed) return false;
    std::string want = m.options.driver;
    // A driver named in the options wins. Without one, a headless engine writes to the disk file
    // if one is set and otherwise uses the dummy; a normal run leaves the name empty, which lets
    // SDL choose.
    if (want.empty() && m.engine.config().headless) want = m.options.diskFile.empty() ? "dummy" : "disk";
    std::string error;
    if (TryOpen(want, error)) return true;
    if (want != "dummy") {
        Logger::Instance().Write(LogType::Warning, "audio: cannot open the " +
                                                       (want.empty() ? "default" : want) + " output (" +
                                                       error + "); using the dummy driver");
        if (TryOpen("dummy", error)) return true;
    }
    Logger::Instance().Write(LogType::Error, "audio: no output (" + error + "); sounds are off");
    m.failed = true;
    return false;
}

// Opens the output on one driver, or on SDL's choice when the name is empty. Each failure undoes
// what was started before it, so that EnsureOpen can try again with another driver.
bool AudioModule::TryOpen(const std::string& driver, std::string& error) {
    Impl& m = *impl_;
    if (driver == "disk" && m.options.diskFile.empty()) {
        error = "no file to write to";
        return false;
    }
    // Override priority beats a driver set in the environment. The hint matters only while audio
    // starts, so it is reset straight after.
    if (!driver.empty()) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver.c_str(), SDL_HINT_OVERRIDE);
    const int rc = SDL_InitSubSystem(SDL_INIT_AUDIO);
    if (!driver.empty()) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (rc != 0) {
        error = SDL_GetError();
        return false;
    }
    // SDL counts its users: if audio was already running, the call above succeeded without looking
    // at the hint, so the driver in use has to be compared.
    const char* running = SDL_GetCurrentAudioDriver();
    if (!driver.empty() && (!running || driver != running)) {
        // Someone else keeps audio open on another driver; it cannot be switched under them.
        error = std::string("audio already runs on '") + (running ? running : "") + "'";
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_Init(MIX_INIT_OGG);
    // The disk driver takes the path of its output file as the device name.
    const std::string device = driver == "disk" ? m.options.diskFile.string() : std::string();
    if (Mix_OpenAudioDevice(m.options.frequency, AUDIO_S16SYS, 2, m.options.chunkFrames,
                            device.empty() ? nullptr : device.c_str(), 0) != 0) {
        error = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(m.options.effectChannels);
    int frequency = 0;
    int channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    // Uses the format the mixer reports rather than the one requested: 44100 Hz in 16-bit stereo
    // is 44100 * 2 * 2 = 176400 bytes per second.
    m.bytesPerSecond = static_cast<double>(frequency) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
    m.channels.clear();
    for (int i = 0; i < m.options.effectChannels; ++i)
        m.channels.push_back(std::make_unique<Impl::Channel>());
    m.driver = running ? running : "";
    m.open = true;
    return true;
}

void AudioModule::Close() {
    Impl& m = *impl_;
    if (!m.open) return;
    // Everything is halted before clips are let go, so the mixer no longer reads samples that are
    // about to be freed.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& c : m.channels) c->clip.reset();
    m.music.reset();
    // Decoded samples go before the decoders do.
    for (auto& weak : m.decoded) {
        if (auto clip = weak.lock()) clip->ReleaseAudioData();
    }
    m.decoded.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m.open = false;
}

// Remembers a decoded clip once for Close, dropping entries whose clip is gone so that the list
// does not grow without end.
void AudioModule::Track(const std::shared_ptr<AudioClip>& clip) {
    auto& list = impl_->decoded;
    std::erase_if(list, [](const std::weak_ptr<AudioClip>& w) { return w.expired(); });
    const bool known = std::any_of(list.begin(), list.end(),
                                   [&](const std::weak_ptr<AudioClip>& w) { return w.lock() == clip; });
    if (!known) list.push_back(clip);
}

// True while the channel still belongs to this voice. If voice 5 played on channel 2 and voice 9
// took it over, voice 5 no longer matches. A sound that has ended still matches until its channel
// is reused.
bool AudioModule::Owns(const AudioVoice& voice) const {
    const Impl& m = *impl_;
    return m.open && voice.id != 0 && voice.channel >= 0 &&
           voice.channel < static_cast<int>(m.channels.size()) &&
           m.channels[static_cast<std::size_t>(voice.channel)]->id == voice.id;
}

// Starts a clip on a channel and returns its voice, or an empty voice if there is no clip, no
// output or no decodable sound. When all channels are busy, the oldest sound is cut off.
AudioVoice AudioModule::PlayEffect(const std::shared_ptr<AudioClip>& clip, float volume, bool loop) {
    if (!clip || !EnsureOpen()) return {};
    Mix_Chunk* chunk = clip->Chunk();
    if (!chunk) return {};
    Track(clip);
    Impl& m = *impl_;
    // A free channel, else the one whose sound started first.
    int pick = -1;
    for (std::size_t i = 0; i < m.channels.size(); ++i) {
        const int ch = static_cast<int>(i);
        if (!Mix_Playing(ch)) {
            pick = ch;
            break;
        }
        // Ids rise with each start, so the lowest is the oldest: with 7, 5 and 9 all playing, the
        // second channel is taken.
        if (pick < 0 || m.channels[i]->id < m.channels[static_cast<std::size_t>(pick)]->id) pick = ch;
    }
    Impl::Channel& slot = *m.channels[static_cast<std::size_t>(pick)];
    Mix_HaltChannel(pick);  // also drops the counter of the sound it replaces
    // Cleared only after the halt, when the old sound can no longer add to it.
    slot.mixedBytes.store(0, std::memory_order_relaxed);
    slot.id = ++m.lastId;
    slot.clip = clip;
    // Registered before playback starts, so that the first piece mixed is counted too.
    Mix_RegisterEffect(pick, CountMixed, nullptr, &slot.mixedBytes);
    Mix_Volume(pick, MixVolume(volume));
    // A loop count of -1 repeats without end, and 0 plays once.
    if (Mix_PlayChannel(pick, chunk, loop ? -1 : 0) < 0) {
        Logger::Instance().Write(LogType::Error,
                                 "audio: cannot play '" + clip->name() + "': " + Mix_GetError());
        // The channel never started, so its counter and clip are taken back here.
        Mix_UnregisterAllEffects(pick);
        slot.clip.reset();
        return {};
    }
    return {pick, slot.id};
}

bool AudioModule::IsPlaying(const AudioVoice& voice) const {
    // The mixer counts a paused channel as playing, so the pause has to be tested separately.
    return Owns(voice) && Mix_Playing(voice.channel) && !Mix_Paused(voice.channel);
}

bool AudioModule::IsPaused(const AudioVoice& voice) const {
    return Owns(voice) && Mix_Playing(voice.channel) && Mix_Paused(voice.channel);
}

void AudioModule::Stop(const AudioVoice& voice) {
    if (!Owns(voice)) return;
    Mix_HaltChannel(voice.channel);
    // Let go only after the halt, since this may be the last reference to samples the channel was
    // reading.
    impl_->channels[static_cast<std::size_t>(voice.channel)]->clip.reset();
}

void AudioModule::Pause(const AudioVoice& voice) {
    if (Owns(voice)) Mix_Pause(voice.channel);
}

void AudioModule::Resume(const AudioVoice& voice) {
    if (Owns(voice)) Mix_Resume(voice.channel);
}

void AudioModule::SetVolume(const AudioVoice& voice, float volume) {
    if (Owns(voice)) Mix_Volume(voice.channel, MixVolume(volume));
}

double AudioModule::PlayedSeconds(const AudioVoice& voice) const {
    if (!Owns(voice) || impl_->bytesPerSecond <= 0.0) return 0.0;
    const auto bytes = impl_->channels[static_cast<std::size_t>(voice.channel)]->mixedBytes.load();
    return static_cast<double>(bytes) / impl_->bytesPerSecond;
}

void AudioModule::StopAllEffects() {
    if (!impl_->open) return;
    Mix_HaltChannel(-1);
    for (auto& c : impl_->channels) c->clip.reset();
}

int AudioModule::busyEffectChannels() const {
    if (!impl_->open) return 0;
    // Paused channels are included in this count.
    return Mix_Playing(-1);
}

bool AudioModule::PlayMusic(const std::shared_ptr<AudioClip>& clip, bool loop, float volume) {
    if (!clip || !EnsureOpen()) return false;
    // Decoded before the current music is halted, so a clip that cannot be decoded leaves that
    // music playing.
    _Mix_Music* music = clip->Music();
    if (!music) return false;
    Track(clip);
    Mix_HaltMusic();
    Mix_VolumeMusic(MixVolume(volume));
    if (Mix_PlayMusic(music, loop ? -1 : 0) != 0) {
        Logger::Instance().Write(LogType::Error,
                                 "audio: cannot play music '" + clip->name() + "': " + Mix_GetError());
        // The previous music has already been halted by now, so its clip is dropped as well.
        impl_->music.reset();
        return false;
    }
    // Replaces the reference to the previous clip, which the halt above has already released from
    // the mixer.
    impl_->music = clip;
    return true;
}

void AudioModule::StopMusic() {
    if (!impl_->open) return;
    Mix_HaltMusic();
    impl_->music.reset();
}

void AudioModule::PauseMusic() {
    if (impl_->open) Mix_PauseMusic();
}

void AudioModule::ResumeMusic() {
    if (impl_->open) Mix_ResumeMusic();
}

void AudioModule::SetMusicVolume(float volume) {
    if (impl_->open) Mix_VolumeMusic(MixVolume(volume));
}

bool AudioModule::isMusicPlaying() const {
    return impl_->open && Mix_PlayingMusic() && !Mix_PausedMusic();
}

const std::shared_ptr<AudioClip>& AudioModule::music() const {
    return impl_->music;
}

// Lets go of clips whose sound has ended by itself, so that the asset cache can release them.
// Paused channels count as playing and keep theirs; the music clip is kept until it is replaced,
// stopped or closed.
void AudioModule::OnEndFrame() {
    Impl& m = *impl_;
    if (!m.open) return;
    for (std::size_t i = 0; i < m.channels.size(); ++i) {
        if (m.channels[i]->clip && !Mix_Playing(static_cast<int>(i))) m.channels[i]->clip.reset();
    }
}

}  // namespace engine
