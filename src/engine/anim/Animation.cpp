/*
 * Plays clips by keeping one state per known clip and advancing the playing one each frame. The
 * public clip fields can be edited directly, so most entry points first bring the states up to
 * date with them. Update moves time forward, writes the pose to the object, collects the events
 * passed and sends them only after the loop over the states has finished.
 */
#include "engine/anim/Animation.h"

#include <algorithm>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Logger.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"

namespace engine {

RV_REGISTER_TYPE(Animation)

void Animation::Describe(TypeBuilder<Animation>& b) {
    b.Field("clip", &Animation::clip)
        .Field("clips", &Animation::clips)
        .Field("playAutomatically", &Animation::playAutomatically)
        .Field("wrapMode", &Animation::wrapMode)
        .Field("unscaledTime", &Animation::unscaledTime);
}

// Adds a state for each clip in the fields that has none. Clips are matched by pointer, not name,
// so one added under another name does not get a second state. States are never removed here.
void Animation::SyncStates() {
    auto ensure = [this](const std::shared_ptr<AnimationClip>& c) {
        if (!c) return;
        const bool known =
            std::any_of(states_.begin(), states_.end(), [&](const auto& s) { return s->clip_ == c; });
        if (!known) states_.push_back(std::make_unique<AnimationState>(c->name(), c));
    };
    ensure(clip);
    for (const auto& c : clips) ensure(c);
}

AnimationState* Animation::Find(std::string_view name) const {
    for (const auto& s : states_) {
        if (s->name_ == name) return s.get();
    }
    return nullptr;
}

void Animation::AddClip(std::shared_ptr<AnimationClip> c, std::string name) {
    if (!c) return;
    if (name.empty()) name = c->name();
    SyncStates();
    if (AnimationState* existing = Find(name)) {
        // The binding was resolved for the old clip, so it is dropped along with the time. The
        // playing flag stays: a playing state goes on with the new clip from its start.
        existing->clip_ = c;
        existing->binding_ = ClipBinding();
        existing->time = 0.0;
    } else {
        states_.push_back(std::make_unique<AnimationState>(std::move(name), c));
    }
    if (std::find(clips.begin(), clips.end(), c) == clips.end()) clips.push_back(std::move(c));
}

void Animation::RemoveClip(std::string_view name) {
    SyncStates();
    AnimationState* s = Find(name);
    if (!s) return;
    // Holds the clip beyond the erase below, which destroys the state that `s` points to.
    const std::shared_ptr<AnimationClip> removed = s->clip_;
    std::erase_if(states_, [&](const auto& st) { return st.get() == s; });
    // A clip still reachable under another name stays in the lists.
    const bool stillUsed =
        std::any_of(states_.begin(), states_.end(), [&](const auto& st) { return st->clip_ == removed; });
    // The clip must leave both fields too, or the next SyncStates would create its state again.
    if (!stillUsed) {
        std::erase(clips, removed);
        if (clip == removed) clip.reset();
    }
}

AnimationState* Animation::GetState(std::string_view name) {
    SyncStates();
    return Find(name);
}

std::size_t Animation::clipCount() {
    SyncStates();
    return states_.size();
}

bool Animation::Play() {
    SyncStates();
    for (const auto& s : states_) {
        if (clip && s->clip_ == clip) return PlayState(*s);
    }
    Logger::Instance().Write(LogType::Warning, "Animation on '" + gameObject().Path() + "': no default clip");
    return false;
}

bool Animation::Play(std::string_view name) {
    SyncStates();
    AnimationState* s = Find(name);
    if (!s) {
        Logger::Instance().Write(LogType::Warning, "Animation on '" + gameObject().Path() + "': no clip '" +
                                                       std::string(name) + "'");
        return false;
    }
    return PlayState(*s);
}

bool Animation::PlayState(AnimationState& state) {
    // Asking again for a playing clip changes nothing, so calling Play every frame does not
    // restart it.
    if (state.playing_) return true;
    for (const auto& s : states_) {
        if (s.get() == &state) continue;
        s->playing_ = false;
        s->time = 0.0;
    }
    state.time = 0.0;
    state.playing_ = true;
    // Lets the next Update include events at exactly time 0, which its window would otherwise
    // leave out.
    state.eventsFromStart_ = true;
    ApplyState(state);
    return true;
}

void Animation::Stop() {
    for (const auto& s : states_) {
        s->playing_ = false;
        s->time = 0.0;
    }
}

// No sync is needed: a clip without a state cannot be playing.
void Animation::Stop(std::string_view name) {
    if (AnimationState* s = Find(name)) {
        s->playing_ = false;
        s->time = 0.0;
    }
}

void Animation::Rewind(std::string_view name) {
    if (AnimationState* s = Find(name)) {
        s->time = 0.0;
        s->eventsFromStart_ = true;
    }
}

bool Animation::isPlaying() const {
    return std::any_of(states_.begin(), states_.end(), [](const auto& s) { return s->playing_; });
}

bool Animation::IsPlaying(std::string_view name) const {
    const AnimationState* s = Find(name);
    return s && s->playing_;
}

// The state's own mode wins, then the component's, then the clip's.
WrapMode Animation::EffectiveWrap(const AnimationState& state) const {
    if (state.wrapMode != WrapMode::Default) return state.wrapMode;
    if (wrapMode != WrapMode::Default) return wrapMode;
    return state.clip_ ? state.clip_->wrapMode() : WrapMode::Once;
}

void Animation::ApplyState(AnimationState& state) {
    if (!state.clip_) return;
    // Resolving curves against the object tree is done once per clip and repeated only when the
    // state's clip has changed.
    if (state.binding_.clip() != state.clip_) state.binding_ = ClipBinding(state.clip_, gameObject());
    const double t = WrapTime(state.time, state.length(), EffectiveWrap(state));
    pose_.Clear();
    state.binding_.Evaluate(static_cast<float>(t), 1.0f, pose_);
    pose_.Apply();
}

void Animation::Sample() {
    for (const auto& s : states_) {
        if (s->playing_) ApplyState(*s);
    }
}

void Animation::OnEnable() {
    // Playback waits for the next Update, so a clip assigned after enabling but before then is
    // still picked up.
    autoPlayPending_ = true;
}

void Animation::Update() {
    SyncStates();
    if (autoPlayPending_) {
        autoPlayPending_ = false;
        if (playAutomatically && clip && !isPlaying()) Play();
    }
    const double dt = unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    struct Call {
        std::string function;
        std::string parameter;
    };
    // Events are copied as text because `passed_` is refilled for each state and its pointers lead
    // into a clip that a receiver may remove.
    std::vector<Call> calls;
    for (const auto& sp : states_) {
        AnimationState& s = *sp;
        if (!s.playing_ || !s.clip_) continue;
        const WrapMode mode = EffectiveWrap(s);
        const double len = s.length();
        const double from = s.time;
        s.time += dt * s.speed;
        bool finished = false;
        // Looping modes skip this and let time keep growing. For a 1 second clip, a time of
        // 0.9999995 already counts as the end and is set to exactly 1.
        if (EndsByItself(mode)) {
            // A hair of tolerance: frame times summed in floating point may fall just short of the end.
            if (s.speed >= 0.0f && s.time >= len - 1e-6) {
                s.time = len;
                finished = true;
            } else if (s.speed < 0.0f && s.time <= 0.0) {
                s.time = 0.0;
                finished = true;
            }
        }
        // The pose must be applied before a finished state's time returns to 0 below; otherwise
        // the object would jump to the first key instead of holding the last.
        ApplyState(s);
        s.clip_->EventsBetween(from, s.time, s.eventsFromStart_, mode, passed_);
        s.eventsFromStart_ = false;
        for (const AnimationEvent* e : passed_) calls.push_back({e->function, e->parameter});
        if (finished) {
            s.playing_ = false;
            s.time = 0.0;
        }
    }
    // Receivers may play, stop or remove clips: called once the states are settled.
    for (const Call& c : calls) gameObject().SendMessage(c.function, c.parameter);
}

}  // namespace engine
