// ParticleSystem: particles simulated on the CPU and drawn as camera-facing quads.
// Emission by rate over time and by bursts; each particle starts with a lifetime, speed, size and
// colour (each a range sampled per particle), moves in a direction given by the emitter shape, falls by
// gravity, and may change colour (Gradient) and size (AnimationCurve) over its life. The simulation runs
// in local space (particles move with the object) or world space (they stay where they were emitted).
// Randomness comes from the system's own generator, never from the game's stream.
//   ps->Play();  ps->Stop();  ps->isPlaying();  ps->isStopped();  ps->Emit(20);  ps->Simulate(0.5f);
// In scene files every setting below is a member of the same name (enums as numbers, ranges as
// {"min": a, "max": b}, material as an asset path or null for the default dot):
//   {"$type": "ParticleSystem", "looping": false, "startSize": {"min": 0.1, "max": 0.2}, "shapeType": 0,
//    "bursts": [{"time": 0, "count": 30}], "material": "Materials/Sparks"}
#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/core/AnimationCurve.h"
#include "engine/core/Gradient.h"
#include "engine/core/Math.h"
#include "engine/object/Behaviour.h"
#include "engine/render/Material.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace tf {

enum class ParticleSystemSimulationSpace { Local = 0, World = 1 };
enum class ParticleSystemShapeType { Sphere = 0, Hemisphere = 1, Cone = 4, Box = 5, Circle = 10 };
enum class ParticleSystemStopBehavior { StopEmittingAndClear = 0, StopEmitting = 1 };

// A value picked uniformly between min and max for each particle (equal ends: a constant).
struct FloatRange {
    float min = 1, max = 1;
    constexpr FloatRange() = default;
    constexpr FloatRange(float v) : min(v), max(v) {}  // NOLINT: a constant converts
    constexpr FloatRange(float lo, float hi) : min(lo), max(hi) {}
    template <class V> void Fields(V& v) { v("min", min); v("max", max); }
};

struct ColorRange {
    Color min = Color::white(), max = Color::white();
    constexpr ColorRange() = default;
    constexpr ColorRange(const Color& c) : min(c), max(c) {}  // NOLINT
    constexpr ColorRange(const Color& a, const Color& b) : min(a), max(b) {}
    template <class V> void Fields(V& v) { v("min", min); v("max", max); }
};

struct ParticleBurst {
    float time = 0;       // seconds into the cycle
    int count = 10;
    int cycles = 1;       // how many times it fires per cycle of the system
    float repeatInterval = 0.01f;
    template <class V> void Fields(V& v) { v("time", time); v("count", count); v("cycles", cycles); v("repeatInterval", repeatInterval); }
};

struct Particle {
    Vector3 position{0};  // in the simulation space
    Vector3 velocity{0};
    float age = 0;
    float lifetime = 1;
    float size = 1;
    Color color = Color::white();
};

class ParticleSystem final : public Behaviour {
public:
    ParticleSystem();
    ~ParticleSystem() override;

    // ---- authored settings ----
    float duration = 5;
    bool looping = true;
    bool playOnAwake = true;
    float startDelay = 0;
    FloatRange startLifetime{5};
    FloatRange startSpeed{5};
    FloatRange startSize{1};
    ColorRange startColor;
    float gravityModifier = 0;
    ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
    bool useUnscaledTime = false;
    int maxParticles = 1000;

    float rateOverTime = 10;
    std::vector<ParticleBurst> bursts;

    ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
    float shapeAngle = 25;   // cone half-angle, degrees
    float shapeRadius = 1;   // cone base, sphere, hemisphere and circle radius
    Vector3 shapeBoxSize{1};
    bool randomizeDirection = false;

    bool colorOverLifetimeEnabled = false;
    Gradient colorOverLifetime;
    bool sizeOverLifetimeEnabled = false;
    AnimationCurve sizeOverLifetime;

    std::uint32_t randomSeed = 0;
    bool useAutoRandomSeed = true;

    // The material the quads are drawn with (a soft white dot on "Particles" when not set).
    AssetRef<Material> material;

    // ---- control ----
    void Play();
    void Stop(ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Pause();
    void Clear();
    // Emits count particles now, playing or not.
    void Emit(int count);
    // Fast-forwards by t seconds (from the start when restart is true), as if t seconds had been played.
    void Simulate(float t, bool restart = true);

    // Playing: started and not yet stopped, or stopped while its particles live on.
    bool isPlaying() const { return state_ == State::Playing; }
    bool isEmitting() const { return state_ == State::Playing && emitting_; }
    bool isPaused() const { return state_ == State::Paused; }
    // Stopped: not playing and no particle left.
    bool isStopped() const { return state_ == State::Stopped; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // Seconds into the current cycle.
    float time() const { return time_; }
    const std::vector<Particle>& particles() const { return particles_; }
    // The colour and size a particle shows now (start values with the over-lifetime changes).
    Color CurrentColor(const Particle& p) const;
    float CurrentSize(const Particle& p) const;
    // Particle positions are in world space when simulating in world space, else local to the transform.
    bool worldSpace() const { return simulationSpace == ParticleSystemSimulationSpace::World; }

    // The shared default particle material.
    static const std::shared_ptr<Material>& DefaultMaterial();

    void Update() override;

    template <class V> void Fields(V& v) {
        v("duration", duration); v("looping", looping); v("playOnAwake", playOnAwake); v("startDelay", startDelay);
        v("startLifetime", startLifetime); v("startSpeed", startSpeed); v("startSize", startSize);
        v("startColor", startColor); v("gravityModifier", gravityModifier); v("simulationSpace", simulationSpace);
        v("useUnscaledTime", useUnscaledTime); v("maxParticles", maxParticles); v("rateOverTime", rateOverTime);
        v("bursts", bursts); v("shapeType", shapeType); v("shapeAngle", shapeAngle); v("shapeRadius", shapeRadius);
        v("shapeBoxSize", shapeBoxSize); v("randomizeDirection", randomizeDirection);
        v("colorOverLifetimeEnabled", colorOverLifetimeEnabled); v("colorOverLifetime", colorOverLifetime);
        v("sizeOverLifetimeEnabled", sizeOverLifetimeEnabled); v("sizeOverLifetime", sizeOverLifetime);
        v("randomSeed", randomSeed); v("useAutoRandomSeed", useAutoRandomSeed); v("material", material);
    }
    TF_VISIT_FIELDS

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    enum class State { Stopped, Playing, Paused };
    void Advance(float dt);
    void EmitOne();
    float Random01();
    float Range(const FloatRange& r) { return r.min + (r.max - r.min) * Random01(); }
    void Restart();

    std::vector<Particle> particles_;
    State state_ = State::Stopped;
    bool emitting_ = false;
    float time_ = 0;          // into the current cycle
    float delayLeft_ = 0;
    float emitAccumulator_ = 0;
    std::vector<int> burstFired_;  // cycles fired per burst in this cycle
    std::uint32_t rng_ = 1;
    bool seeded_ = false;
};

}  // namespace tf
