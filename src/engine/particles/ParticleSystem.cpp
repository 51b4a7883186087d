/*
 * Steps a particle simulation: Update and Simulate pass seconds to Advance, which ages the live
 * particles, emits those due in the step and then checks whether the system is done. A fresh Play
 * only arms the run; seeding and the start delay wait in BeginIfPending until the first step or
 * Emit. EmitDuring works out when particles are due, and EmitOne creates them already aged to the
 * step's end, so a long frame does not bunch them at the emitter. FinishIfDone is the one place
 * that runs the stop action.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/TimeState.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// Frame times are floats summed in doubles: an event due at t counts as reached a hair before t, so
// that 50 frames of 0.02 s reach 1 s.
constexpr double kTimeSlack = 1e-5;
// Slack in particles, not seconds: a product such as 2.99999 that should be 3 still counts as 3.
constexpr double kCountSlack = 1e-4;
}  // namespace

RV_REGISTER_TYPE(ParticleSystem)

void ParticleSystem::Describe(TypeBuilder<ParticleSystem>& b) {
    b.Field("duration", &ParticleSystem::duration)
        .Field("looping", &ParticleSystem::looping)
        .Field("startDelay", &ParticleSystem::startDelay)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("simulationSpace", &ParticleSystem::simulationSpace)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("stopAction", &ParticleSystem::stopAction)
        .Field("useAutoRandomSeed", &ParticleSystem::useAutoRandomSeed)
        .Field("randomSeed", &ParticleSystem::randomSeed)
        .Field("rateOverTime", &ParticleSystem::rateOverTime)
        .Field("bursts", &ParticleSystem::bursts)
        .Field("shape", &ParticleSystem::shape)
        .Field("colorOverLifetime", &ParticleSystem::colorOverLifetime)
        .Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime)
        .Method("Play", &ParticleSystem::Play)
        .Method("Pause", &ParticleSystem::Pause)
        .Method("Clear", &ParticleSystem::Clear)
        .Check(&ParticleSystem::CheckValues);
}

void ParticleSystem::CheckValues(LoadContext& ctx) const {
    // Written as a negated comparison so that NaN, which fails the inner test, is caught too.
    if (!(duration >= kMinDuration)) {
        ctx.Warning("duration " + std::to_string(duration) + " is below the minimum; using " +
                    std::to_string(kMinDuration));
    }
    if (maxParticles < 0) ctx.Warning("maxParticles is negative; using 0");
    if (!(rateOverTime >= 0.0f)) ctx.Warning("rateOverTime is negative; using 0");
    for (const ParticleBurst& burst : bursts) {
        if (burst.count < 0) ctx.Warning("a burst has a negative count; using 0");
    }
}

void ParticleSystem::Awake() {
    LoadContext ctx("ParticleSystem on '" + gameObject().Path() + "'", nullptr);
    CheckValues(ctx);
    if (!(duration >= kMinDuration)) duration = kMinDuration;
    maxParticles = std::max(maxParticles, 0);
    if (!(rateOverTime >= 0.0f)) rateOverTime = 0.0f;
    for (ParticleBurst& burst : bursts) burst.count = std::max(burst.count, 0);
}

void ParticleSystem::OnEnable() {
    if (playOnAwake && isStopped()) Play();
}

void ParticleSystem::Update() {
    Advance(gameObject().world().engine().time().deltaTime);
}

void ParticleSystem::Play() {
    switch (state_) {
        case State::Emitting:
            return;
        case State::Paused:
            state_ = pausedFrom_;
            return;
        case State::Stopped:
        case State::Finishing:
            // Restart leaves the particle list alone, so survivors of the earlier play live on
            // beside the new ones.
            Restart();
            return;
    }
}

void ParticleSystem::Stop(StopBehavior behavior) {
    if (behavior == StopBehavior::StopEmittingAndClear) particles_.clear();
    // A paused system also goes to Finishing, which lets its frozen particles age and die; with
    // none left, FinishIfDone stops it at once.
    if (state_ == State::Emitting || state_ == State::Paused) state_ = State::Finishing;
    FinishIfDone();
}

void ParticleSystem::Pause() {
    if (!isPlaying()) return;
    pausedFrom_ = state_;
    state_ = State::Paused;
}

void ParticleSystem::Clear() {
    particles_.clear();
    FinishIfDone();
}

void ParticleSystem::Emit(int count) {
    // Seeds first, so a manual emission straight after Play draws from that play's sequence and
    // the first step does not reseed.
    BeginIfPending();
    for (int i = 0; i < count; ++i) EmitOne(0.0f);
    // Particles emitted into a stopped system still live out their lives.
    if (state_ == State::Stopped && !particles_.empty()) state_ = State::Finishing;
}

void ParticleSystem::Simulate(float seconds) {
    if (seconds > 0.0f) Advance(seconds);
}

float ParticleSystem::CurrentSize(const Particle& p) const {
    return p.startSize * sizeOverLifetime.Evaluate(p.normalizedAge());
}

Color ParticleSystem::CurrentColor(const Particle& p) const {
    return p.startColor * colorOverLifetime.Evaluate(p.normalizedAge());
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
    return simulationSpace == ParticleSimulationSpace::Local ? transform().TransformPoint(p.position)
                                                             : p.position;
}

void ParticleSystem::Restart() {
    state_ = State::Emitting;
    cycleTime_ = 0.0;
    emitted_ = 0;
    pendingBegin_ = true;
    ++plays_;
}

void ParticleSystem::BeginIfPending() {
    if (!pendingBegin_) return;
    pendingBegin_ = false;
    rng_ = ParticleRandom(SeedForPlay());
    delayLeft_ = std::max(0.0f, startDelay);
}

double ParticleSystem::Duration() const {
    // Clamped again because duration is public and may change after Awake; with a zero length, a
    // looping system would never leave the loop in Advance.
    return std::max(duration, kMinDuration);
}

std::uint64_t ParticleSystem::SeedForPlay() const {
    if (!useAutoRandomSeed) return static_cast<std::uint32_t>(randomSeed);
    return gameObject().instanceId() * 0x9E3779B97F4A7C15ull ^ plays_;
}

Vector3 ParticleSystem::GravityInSpace() const {
    const Vector3 g = kGravity * gravityModifier;
    // Local particles move in the object's axes, so world gravity is turned into them and still
    // pulls down when the object is rotated.
    return simulationSpace == ParticleSimulationSpace::Local ? transform().InverseTransformDirection(g) : g;
}

void ParticleSystem::Advance(double dt) {
    if (!isPlaying() || !(dt > 0.0)) return;
    // Ageing comes before emission because EmitOne gives new particles their share of this step;
    // the other order would age them twice.
    AgeParticles(static_cast<float>(dt));
    if (state_ == State::Emitting) {
        BeginIfPending();
        double remaining = dt;
        if (delayLeft_ > 0.0) {
            const double used = std::min(delayLeft_, remaining);
            delayLeft_ -= used;
            remaining -= used;
            // The loop below tests for exactly zero, so a tiny rounding remainder would hold
            // emission back until the next step.
            if (delayLeft_ <= kTimeSlack) delayLeft_ = 0.0;
        }
        const double length = Duration();
        // Splits the step at cycle ends. With length 1, cycleTime_ 0.9 and remaining 0.3, a
        // looping system first emits over 0.9 to 1 with stepEnd 1.2, then over 0 to 0.2 with
        // stepEnd 0.2.
        while (remaining > 0.0 && delayLeft_ == 0.0 && state_ == State::Emitting) {
            const double left = length - cycleTime_;
            const bool cycleEnd = remaining >= left - kTimeSlack;
            const double to = cycleEnd ? length : cycleTime_ + remaining;
            EmitDuring(cycleTime_, to, cycleEnd, cycleTime_ + remaining);
            // Short of the cycle end, left exceeds remaining, so this ends the loop. A duration
            // shortened mid-cycle can make left negative, which uses no time.
            remaining -= std::max(0.0, left);
            cycleTime_ = to;
            if (cycleEnd) {
                if (looping) {
                    cycleTime_ = 0.0;
                } else {
                    state_ = State::Finishing;
                }
            }
        }
    }
    FinishIfDone();
}

void ParticleSystem::EmitDuring(double from, double to, bool cycleEnd, double stepEnd) {
    // A step covers cycle times (from, to]; the first step of a cycle also takes time 0.
    const double rate = rateOverTime;
    if (rate > 0.0) {
        // Particle k is due at k / rate. At rate 10, a step from 0.25 to 0.45 has first 2 and last
        // 4, so it emits particles 3 and 4, aged 0.15 and 0.05 when stepEnd is 0.45.
        const auto first = static_cast<std::int64_t>(std::floor(from * rate + kCountSlack));
        const auto last = static_cast<std::int64_t>(std::floor(to * rate + kCountSlack));
        for (std::int64_t k = first + 1; k <= last; ++k) {
            EmitOne(static_cast<float>(std::max(0.0, stepEnd - static_cast<double>(k) / rate)));
        }
    }
    const double length = Duration();
    for (const ParticleBurst& burst : bursts) {
        // The lower limit avoids division by zero and keeps a burst with unlimited cycles moving
        // towards the break below.
        const double interval = std::max(burst.interval, 0.001f);
        // Repeats wholly before this step are skipped without walking them.
        const int skip =
            from > 0.0 ? static_cast<int>(std::max(0.0, std::floor((from - burst.time) / interval))) : 0;
        for (int i = skip; burst.cycles <= 0 || i < burst.cycles; ++i) {
            const double at = burst.time + interval * i;
            if (at > length + kTimeSlack || at > to + kTimeSlack) break;
            // Mirrors the slack of the upper bound: a burst at 1 already fired by a step ending at
            // 0.999995 is not above 1.000005, so the next step does not repeat it.
            const bool after = from <= 0.0 ? at >= -kTimeSlack : at > from + kTimeSlack;
            const bool within = cycleEnd || at <= to + kTimeSlack;
            if (!after || !within) continue;
            const float age = static_cast<float>(std::max(0.0, stepEnd - at));
            for (int n = 0; n < burst.count; ++n) EmitOne(age);
        }
    }
}

void ParticleSystem::EmitOne(float age) {
    if (particleCount() >= maxParticles) return;
    Vector3 position, direction;
    // The order of the draws from here on is part of what a fixed seed reproduces; reordering them
    // changes the particles.
    shape.Sample(rng_, position, direction);
    Particle p;
    const float speed = startSpeed.Evaluate(rng_);
    p.lifetime = startLifetime.Evaluate(rng_);
    p.startSize = startSize.Evaluate(rng_);
    p.startColor = startColor.Evaluate(rng_);
    ++emitted_;
    if (simulationSpace == ParticleSimulationSpace::World) {
        position = transform().TransformPoint(position);
        direction = transform().TransformDirection(direction);
    }
    // Emitted part-way through a step: it has already lived `age` seconds by the step's end.
    const Vector3 g = GravityInSpace();
    p.velocity = direction * speed;
    // Uses the launch velocity, so it must precede the gravity update below: 5 upwards with g
    // -9.81 and age 0.1 rises 0.5 - 0.049 = 0.451.
    p.position = position + p.velocity * age + g * (0.5f * age * age);
    p.velocity += g * age;
    p.age = age;
    // A particle whose whole life fits inside the step is counted in emitted_ but never stored.
    if (p.age < p.lifetime) particles_.push_back(p);
}

void ParticleSystem::AgeParticles(float dt) {
    const Vector3 g = GravityInSpace();
    for (Particle& p : particles_) {
        p.position += p.velocity * dt + g * (0.5f * dt * dt);
        p.velocity += g * dt;
        p.age += dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

void ParticleSystem::FinishIfDone() {
    if (state_ != State::Finishing || !particles_.empty()) return;
    // Set before the action runs, so a message handler can call Play and start afresh, and a
    // repeated call cannot run the action twice.
    state_ = State::Stopped;
    switch (stopAction) {
        case ParticleStopAction::None:
            break;
        case ParticleStopAction::Disable:
            gameObject().SetActive(false);
            break;
        case ParticleStopAction::Destroy:
            gameObject().world().Destroy(&gameObject());
            break;
        case ParticleStopAction::Callback:
            gameObject().SendMessage("OnParticleSystemStopped");
            break;
    }
}

}  // namespace engine
