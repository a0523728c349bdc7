/*
 * Simulates particles on the CPU. Play starts a run, Update or Simulate passes time to Advance,
 * and Advance emits through EmitOne before it ages and moves the living particles. state_ says
 * whether Update lets time run and emitting_ whether new particles appear; they are separate so
 * that a stopped system can go on moving its last particles until they die. With a fixed seed the
 * order of the Random01 calls is part of the result, so adding or moving one changes the replayed
 * effect.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/Time.h"
#include "engine/object/Transform.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cmath>

namespace tf {

TF_REGISTER_TYPE(ParticleSystem, "ParticleSystem");

namespace {

constexpr Vector3 kGravity{0, -9.81f, 0};
std::uint32_t g_autoSeed = 0x9e3779b9u;

// A dot that fades to transparent at its rim.
std::shared_ptr<Texture2D> MakeDotTexture() {
    const int size = 64;
    auto t = std::make_shared<Texture2D>(size, size, true);
    t->SetName("Default-Particle");
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float dx = (x + 0.5f) / size * 2 - 1, dy = (y + 0.5f) / size * 2 - 1;
            float d = std::sqrt(dx * dx + dy * dy);
            float a = Mathf::Clamp01(1 - d);
            // Smoothstep of the distance to the rim: flat at both ends, so neither the centre nor
            // the edge shows a crease. Halfway out alpha is 0.5, and the corners are 0.
            t->SetPixel(x, y, {1, 1, 1, a * a * (3 - 2 * a)});
        }
    }
    t->SetWrapMode(TextureWrapMode::Clamp);
    t->Apply();
    return t;
}

}  // namespace

const std::shared_ptr<Material>& ParticleSystem::DefaultMaterial() {
    // Never destroyed: objects must not outlive the object table at exit.
    static const auto* material = [] {
        auto* m = new std::shared_ptr<Material>(std::make_shared<Material>(Shader::Find("Particles")));
        (*m)->SetName("Default-Particle");
        (*m)->SetMainTexture(MakeDotTexture());
        return m;
    }();
    return *material;
}

ParticleSystem::ParticleSystem() {
    // Unity-like defaults: a white gradient and a flat size curve until set.
    sizeOverLifetime = AnimationCurve::Linear(0, 1, 1, 1);
}

ParticleSystem::~ParticleSystem() { RenderWorld::RemoveFrom(RenderWorld::particleSystems(), this); }

// OnDisable leaves state_ alone, so a system disabled while playing carries on from there instead
// of starting over.
void ParticleSystem::OnEnable() {
    RenderWorld::AddTo(RenderWorld::particleSystems(), this);
    if (playOnAwake && state_ == State::Stopped) Play();
}

void ParticleSystem::OnDisable() { RenderWorld::RemoveFrom(RenderWorld::particleSystems(), this); }

float ParticleSystem::Random01() {
    if (!seeded_) {
        seeded_ = true;
        std::uint32_t seed = useAutoRandomSeed ? (g_autoSeed = g_autoSeed * 1664525u + 1013904223u) : randomSeed;
        // Xorshift never leaves zero, so a zero seed is replaced.
        rng_ = seed ? seed : 0x6d2b79f5u;
    }
    // xorshift32: small, fast, and the same on every platform.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The top 24 bits fit a float exactly, which keeps the result below 1; all 32 could round up
    // to 1.
    return static_cast<float>(rng_ >> 8) / 16777216.f;
}

void ParticleSystem::Restart() {
    time_ = 0;
    delayLeft_ = std::max(0.f, startDelay);
    emitAccumulator_ = 0;
    burstFired_.assign(bursts.size(), 0);
}

// A paused system resumes where it was, and one that is still emitting is left alone. Otherwise
// the cycle starts again, and particles still alive from the last run stay. The fixed seed is
// rewound only from Stopped.
void ParticleSystem::Play() {
    if (state_ == State::Paused) {
        state_ = State::Playing;
        return;
    }
    if (state_ == State::Playing && emitting_) return;
    if (!useAutoRandomSeed && state_ == State::Stopped) seeded_ = false;  // a fixed seed replays the same
    Restart();
    state_ = State::Playing;
    emitting_ = true;
}

void ParticleSystem::Stop(ParticleSystemStopBehavior behavior) {
    emitting_ = false;
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) particles_.clear();
    // With particles left the state stays as it is, so Update can let them live out; Advance sets
    // Stopped after the last one dies.
    if (particles_.empty()) state_ = State::Stopped;
}

void ParticleSystem::Pause() {
    if (state_ == State::Playing) state_ = State::Paused;
}

void ParticleSystem::Clear() {
    particles_.clear();
    if (!emitting_) state_ = State::Stopped;
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
    if (state_ == State::Stopped && !particles_.empty()) {
        state_ = State::Playing;  // the particles live out; nothing more is emitted
        emitting_ = false;
    }
}

void ParticleSystem::Simulate(float t, bool restart) {
    if (restart) {
        particles_.clear();
        // Needed before Play, which would otherwise return early for a playing system or merely
        // resume a paused one.
        state_ = State::Stopped;
        seeded_ = false;
        Play();
    }
    // Fixed sub-steps, so a long fast-forward integrates like frames would.
    const float step = 1.f / 60.f;
    // 0.04 seconds runs as two steps of 1/60 and one of about 0.0067. The small threshold drops
    // what rounding leaves over.
    while (t > 1e-6f) {
        float dt = std::min(step, t);
        Advance(dt);
        t -= dt;
    }
}

void ParticleSystem::Update() {
    if (state_ != State::Playing) return;
    Advance(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void ParticleSystem::EmitOne() {
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    Particle p;
    Vector3 pos(0), dir(0, 0, 1);
    const float r = shapeRadius;
    auto unitSphere = [&] {
        // Uniform z with a uniform angle spreads directions evenly over the sphere; two uniform
        // angles would crowd the poles.
        float z = Random01() * 2 - 1, a = Random01() * 2 * Mathf::PI, s = std::sqrt(std::max(0.f, 1 - z * z));
        return Vector3(s * std::cos(a), s * std::sin(a), z);
    };
    switch (shapeType) {
        case ParticleSystemShapeType::Sphere:
        case ParticleSystemShapeType::Hemisphere: {
            dir = unitSphere();
            if (shapeType == ParticleSystemShapeType::Hemisphere) dir.z = std::abs(dir.z);
            // The cube root fills the volume evenly: a draw of 0.5 lands at about 0.79 of the
            // radius, which encloses half the volume.
            pos = dir * (r * std::cbrt(Random01()));
            break;
        }
        case ParticleSystemShapeType::Cone: {
            // The square root spreads points evenly over the disc; a draw of 0.25 gives half the
            // radius.
            float a = Random01() * 2 * Mathf::PI, d = std::sqrt(Random01());
            Vector2 base(std::cos(a) * d, std::sin(a) * d);
            pos = Vector3(base * r, 0);
            // Directions spread with the distance from the axis, up to the cone's angle at the rim.
            float tilt = std::tan(std::clamp(shapeAngle, 0.f, 89.f) * Mathf::Deg2Rad);
            // base has length 1 at the rim, where the slope is the full tangent. With a 45 degree
            // angle, a particle halfway out leans about 26.6 degrees. The clamp to 89 keeps the
            // tangent finite.
            dir = glm::normalize(Vector3(base * tilt, 1));
            break;
        }
        case ParticleSystemShapeType::Box: {
            pos = (Vector3(Random01(), Random01(), Random01()) - 0.5f) * shapeBoxSize;
            dir = {0, 0, 1};
            break;
        }
        case ParticleSystemShapeType::Circle: {
            float a = Random01() * 2 * Mathf::PI, d = std::sqrt(Random01());
            Vector3 radial(std::cos(a), std::sin(a), 0);
            pos = radial * (r * d);
            dir = radial;
            break;
        }
    }
    if (randomizeDirection) dir = unitSphere();
    // Kept above zero because CurrentColor and CurrentSize divide by it.
    p.lifetime = std::max(1e-4f, Range(startLifetime));
    float speed = Range(startSpeed);
    p.size = Range(startSize);
    p.color = Color::Lerp(startColor.min, startColor.max, Random01());
    // World-space particles are placed once and stay behind when the emitter moves; local ones
    // keep emitter coordinates.
    if (worldSpace() && transform()) {
        p.position = transform()->TransformPoint(pos);
        p.velocity = transform()->TransformDirection(dir) * speed;
    } else {
        p.position = pos;
        p.velocity = dir * speed;
    }
    particles_.push_back(p);
}

// Emission comes first, so particles born in this step are also aged and moved by the whole dt.
void ParticleSystem::Advance(float dt) {
    if (dt <= 0) return;
    if (emitting_) {
        float emitDt = dt;
        if (delayLeft_ > 0) {
            float used = std::min(delayLeft_, emitDt);
            delayLeft_ -= used;
            emitDt -= used;
        }
        // The minimum length lets the loop below make progress even with a duration of zero.
        const float cycle = std::max(duration, 0.05f);
        while (emitDt > 0 && emitting_) {
            // Emit within the current cycle, then wrap (looping) or stop emitting at its end.
            float span = std::min(emitDt, std::max(0.f, cycle - time_));
            float end = time_ + span;
            bool cycleEnds = end >= cycle;
            // The fraction is carried over, so low rates still emit: 100 per second over 0.016
            // seconds gives 1.6, one particle now and 0.6 kept.
            emitAccumulator_ += rateOverTime * span;
            int n = static_cast<int>(emitAccumulator_);
            emitAccumulator_ -= static_cast<float>(n);
            for (int i = 0; i < n; ++i) EmitOne();
            if (burstFired_.size() != bursts.size()) burstFired_.resize(bursts.size(), 0);
            for (std::size_t b = 0; b < bursts.size(); ++b) {
                const auto& burst = bursts[b];
                // Counts shots already fired, so a long step catches up on several. A shot exactly
                // at the step's end waits for the next step, except at the end of the cycle, where
                // none follows: in a 1 second cycle, shots at 0, 0.5 and 1 all fire.
                while (burstFired_[b] < std::max(1, burst.cycles)) {
                    float at = burst.time + static_cast<float>(burstFired_[b]) * std::max(1e-4f, burst.repeatInterval);
                    if (!(at < end || (cycleEnds && at <= end))) break;
                    for (int i = 0; i < burst.count; ++i) EmitOne();
                    ++burstFired_[b];
                }
            }
            time_ = end;
            emitDt -= span;
            if (cycleEnds) {
                if (looping) {
                    time_ = 0;
                    burstFired_.assign(bursts.size(), 0);
                } else {
                    time_ = cycle;
                    emitting_ = false;
                }
            }
        }
    }
    Vector3 gravity = kGravity * gravityModifier;
    // Local particles need gravity in emitter coordinates, or a rotated emitter would make them
    // fall sideways.
    if (!worldSpace() && transform()) gravity = transform()->InverseTransformDirection(gravity);
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap and i stays put, so that one is handled next.
            // Removal is cheap but does not keep the order.
            particles_[i] = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        ++i;
    }
    if (!emitting_ && particles_.empty()) state_ = State::Stopped;
}

Color ParticleSystem::CurrentColor(const Particle& p) const {
    if (!colorOverLifetimeEnabled) return p.color;
    // Advance removes particles once age reaches lifetime, so the ratio stays below 1 for those it
    // keeps.
    return p.color * colorOverLifetime.Evaluate(p.age / p.lifetime);
}

float ParticleSystem::CurrentSize(const Particle& p) const {
    if (!sizeOverLifetimeEnabled) return p.size;
    return p.size * sizeOverLifetime.Evaluate(p.age / p.lifetime);
}

}  // namespace tf
