#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/particles/LifetimeCurve.h"
#include "engine/particles/MinMaxColor.h"
#include "engine/particles/MinMaxFloat.h"
#include "engine/particles/Particle.h"
#include "engine/particles/ParticleBurst.h"
#include "engine/particles/ParticleRandom.h"
#include "engine/particles/ParticleShape.h"
#include "engine/particles/ParticleSimulationSpace.h"
#include "engine/particles/ParticleStopAction.h"
#include "engine/render/Gradient.h"

namespace engine {

// Emits and moves particles on the game clock in Update; a ParticleSystemRenderer on the same object
// draws them. A system plays in cycles of `duration` seconds (after `startDelay`), repeating when
// `looping`; during a cycle it emits `rateOverTime` particles a second plus its bursts. Each particle
// takes its start lifetime, speed, size and colour when emitted (constants or random between two), flies
// from the shape along its direction, falls by `gravityModifier` times the world gravity, and is sized
// and coloured over its life by `sizeOverLifetime` and `colorOverLifetime`.
// When emission has ended (the last cycle of a system that does not loop, or Stop) and the last
// particle has died, the system stops and runs its stop action.
// Random values come from `randomSeed` when `useAutoRandomSeed` is off: every Play then repeats the
// same particles. Otherwise each Play seeds from the object's id and the number of plays.
// Serialized: "duration", "looping", "startDelay", "startLifetime", "startSpeed", "startSize",
// "startColor", "gravityModifier", "simulationSpace", "playOnAwake", "maxParticles", "stopAction",
// "useAutoRandomSeed", "randomSeed", "rateOverTime", "bursts", "shape", "colorOverLifetime",
// "sizeOverLifetime".
class ParticleSystem : public Component {
    RV_COMPONENT(ParticleSystem, Component)
public:
    enum class StopBehavior { StopEmitting, StopEmittingAndClear };
    static constexpr float kMinDuration = 0.05f;
    static constexpr Vector3 kGravity{0.0f, -9.81f, 0.0f};

    float duration = 5.0f;
    bool looping = true;
    float startDelay = 0.0f;
    MinMaxFloat startLifetime = MinMaxFloat::Constant(5.0f);
    MinMaxFloat startSpeed = MinMaxFloat::Constant(5.0f);
    MinMaxFloat startSize = MinMaxFloat::Constant(1.0f);
    MinMaxColor startColor = MinMaxColor::Constant(Color::White());
    float gravityModifier = 0.0f;
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    bool playOnAwake = true;
    int maxParticles = 1000;
    ParticleStopAction stopAction = ParticleStopAction::None;
    bool useAutoRandomSeed = true;
    int randomSeed = 0;
    float rateOverTime = 10.0f;
    std::vector<ParticleBurst> bursts;
    ParticleShape shape;
    Gradient colorOverLifetime;
    LifetimeCurve sizeOverLifetime;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    // Starts from the beginning when stopped (or stopping), resumes when paused.
    void Play();
    // Ends emission; the live particles finish their lives unless cleared.
    void Stop(StopBehavior behavior = StopBehavior::StopEmitting);
    // Freezes the system where it is; Play resumes.
    void Pause();
    // Removes every live particle.
    void Clear();
    // Emits `count` particles now, whatever the state.
    void Emit(int count);
    // Runs the system forward by `seconds` as Update would.
    void Simulate(float seconds);

    // Playing or paused: not yet stopped.
    bool isPlaying() const { return state_ == State::Emitting || state_ == State::Finishing; }
    bool isEmitting() const { return state_ == State::Emitting; }
    bool isPaused() const { return state_ == State::Paused; }
    bool isStopped() const { return state_ == State::Stopped; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // Particles emitted since the last Play from the start.
    std::int64_t emittedCount() const { return emitted_; }
    // Seconds into the current cycle.
    float time() const { return static_cast<float>(cycleTime_); }
    const std::vector<Particle>& particles() const { return particles_; }

    // A particle's size and colour now, after the over-lifetime factors.
    float CurrentSize(const Particle& p) const;
    Color CurrentColor(const Particle& p) const;
    // A particle's position in world space.
    Vector3 WorldPosition(const Particle& p) const;

private:
    enum class State { Stopped, Emitting, Finishing, Paused };

    // Values it cannot play with, each with the fallback Awake uses; Awake and the asset validator run it.
    void CheckValues(LoadContext& ctx) const;

    void Restart();
    void BeginIfPending();
    double Duration() const;
    void Advance(double dt);
    void EmitDuring(double from, double to, bool cycleEnd, double stepEnd);
    void EmitOne(float age);
    void AgeParticles(float dt);
    void FinishIfDone();
    std::uint64_t SeedForPlay() const;
    Vector3 GravityInSpace() const;

    State state_ = State::Stopped;
    State pausedFrom_ = State::Stopped;
    std::vector<Particle> particles_;
    ParticleRandom rng_;
    bool pendingBegin_ = false;  // seed and delay are taken when the first frame of a play runs
    double delayLeft_ = 0.0;
    double cycleTime_ = 0.0;
    std::int64_t emitted_ = 0;
    std::uint64_t plays_ = 0;
};

}  // namespace engine
