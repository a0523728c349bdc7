/*
 * Simulates and draws a burst in the object's local space. Play fills the particle array, Update
 * advances it by unscaled time, and Populate turns what is left into quads. Each particle carries
 * a free path and a drawn position, which coincide until an enabled attractor blends the second
 * towards itself. Advance and Populate derive the same pull progress from age, delay and travel,
 * so a change to that formula must be made in both.
 */
#include "engine/ui/UiParticles.h"

#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/UiParticleAttractor.h"

#include <algorithm>
#include <cmath>

namespace tf {

TF_REGISTER_TYPE(UiParticles, "UiParticles");

namespace {
std::uint32_t NextSeed() {
    static std::uint32_t counter = 0x9E3779B9u;
    counter = counter * 1664525u + 1013904223u;
    // The low bit is forced on because xorshift can't leave a state of zero.
    return counter | 1u;
}
// The pull eases in and lands softly: slow grip, fast middle, gentle arrival.
float PullEase(float t) { return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.f) / 2; }
}  // namespace

UiParticleAttractor* UiParticles::attractor() const { return attractor_.get(); }
void UiParticles::SetAttractor(UiParticleAttractor* a) { attractor_ = a; }

void UiParticles::Awake() {
    particles_.reserve(static_cast<std::size_t>(std::max(maxParticles, burstCount)));
    rng_ = randomSeed ? randomSeed : NextSeed();
}

float UiParticles::Random01() {
    // xorshift32: the system's own stream, never the game's.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The top 24 bits fit a float exactly, so the result stays below 1 and never rounds up to it.
    return static_cast<float>(rng_ >> 8) / 16777216.f;
}

void UiParticles::Play() {
    particles_.clear();
    const int n = std::min(burstCount, std::max(maxParticles, 0));
    UiParticleAttractor* a = attractor();
    for (int i = 0; i < n; ++i) {
        UiParticle p;
        // Spread evenly along the seam with a little jitter, thrown up or down from it.
        const float along = n > 1 ? (static_cast<float>(i) + Random01()) / static_cast<float>(n) - 0.5f : 0.f;
        // With n = 4 and spawnLength = 200, particle 0 has along between -0.5 and -0.25, so x lies
        // between -100 and -50.
        p.free = p.position = Vector2(along * spawnLength, (Random01() - 0.5f) * 12.f);
        const float side = (i % 2) ? 1.f : -1.f;
        const float angle = (Random01() * 2 - 1) * 70.f * Mathf::Deg2Rad;
        const float speed = Range(startSpeed);
        // The angle is measured from the y axis and stays within 70 degrees, so the cosine is
        // positive and side alone decides up or down.
        p.velocity = Vector2(std::sin(angle), std::cos(angle) * side) * speed;
        // The floor keeps the fade-out division in Populate away from zero.
        p.lifetime = std::max(Range(startLifetime), 0.01f);
        p.size = Range(startSize);
        p.rotation = Random01() * 360.f;
        p.spin = Range(startSpin);
        p.travel = a ? a->minTravel + (a->maxTravel - a->minTravel) * Random01() : 0.5f;
        p.color = startColor.min + (startColor.max - startColor.min) * Random01();
        particles_.push_back(p);
    }
    SetVerticesDirty();
}

void UiParticles::Clear() {
    if (particles_.empty()) return;
    particles_.clear();
    SetVerticesDirty();
}

void UiParticles::OnDisable() {
    Clear();
    Graphic::OnDisable();
}

void UiParticles::Update() { Advance(Time::unscaledDeltaTime()); }

void UiParticles::Advance(float dt) {
    if (particles_.empty()) return;
    UiParticleAttractor* a = attractor();
    // A disabled attractor counts as none: its particles return to their free path and expire by
    // lifetime.
    if (a && !a->isActiveAndEnabled()) a = nullptr;
    Vector2 target(0);
    if (a) target = Vector2(transform()->worldToLocalMatrix() * Vector4(a->transform()->position(), 1));
    // Exponential damping makes the speed loss independent of frame rate: two half steps multiply
    // to the same factor as one whole step.
    const float damp = std::exp(-drag * dt);
    // Counted only while a is set, so the reporting loop at the end never dereferences null.
    int arrived = 0;
    for (std::size_t i = 0; i < particles_.size();) {
        UiParticle& p = particles_[i];
        p.age += dt;
        p.velocity *= damp;
        p.free += p.velocity * dt;
        p.rotation += p.spin * dt;
        bool gone = false;
        if (a) {
            // With delay 0.2 and travel 0.5, age 0.45 gives t = 0.5.
            const float t = p.age <= a->delay ? 0.f : (p.age - a->delay) / std::max(p.travel, 1e-4f);
            if (t >= 1) {
                gone = true;
                ++arrived;
            } else {
                // The blend starts from the still-drifting free point, so at t = 0 the particle
                // doesn't jump.
                p.position = glm::mix(p.free, target, PullEase(t));
            }
        } else {
            p.position = p.free;
            gone = p.age >= p.lifetime;
        }
        if (gone) {
            // The last particle fills the gap and i stays put, so the moved one is still stepped
            // in this pass.
            particles_[i] = particles_.back();
            particles_.pop_back();
        } else {
            ++i;
        }
    }
    SetVerticesDirty();
    // Reported after the step: a listener may switch the burst off, which clears what is left and
    // ends the reports.
    for (int i = 0; i < arrived && a->isActiveAndEnabled(); ++i) a->OnAttracted.Invoke();
}

void UiParticles::Populate(UiMesh& mesh, const Rect&) {
    if (particles_.empty()) return;
    std::shared_ptr<Texture> tex;
    Rect uv{0, 0, 1, 1};
    if (Sprite* s = sprite.get(); s && s->texture.get()) {
        tex = s->texture.asset();
        uv = s->uvRect();
    }
    mesh.UseTexture(tex);
    const Color base = drawColor();
    UiParticleAttractor* a = attractor();
    const bool pulled = a && a->isActiveAndEnabled();
    for (const UiParticle& p : particles_) {
        float alpha = fadeIn > 0 ? std::min(p.age / fadeIn, 1.f) : 1.f;
        float scale = 1;
        if (pulled) {
            // Shrinks a little as it lands.
            const float t = p.age <= a->delay ? 0.f : (p.age - a->delay) / std::max(p.travel, 1e-4f);
            // Quadratic shrink: full size at t = 0, about 0.89 at t = 0.5 and 0.55 on arrival.
            scale = 1 - 0.45f * std::clamp(t, 0.f, 1.f) * std::clamp(t, 0.f, 1.f);
        } else {
            // Opaque for the first 60% of the lifetime, then linear: a lifetime of 1 gives half
            // alpha at age 0.8.
            alpha *= 1 - std::clamp((p.age - p.lifetime * 0.6f) / (p.lifetime * 0.4f), 0.f, 1.f);
        }
        Color c = base * p.color;
        c.a *= alpha;
        const float h = p.size * scale * 0.5f;
        const float r = p.rotation * Mathf::Deg2Rad;
        // ay is ax turned by 90 degrees with the same length, which keeps the quad square at any
        // rotation.
        const Vector2 ax(std::cos(r) * h, std::sin(r) * h), ay(-ax.y, ax.x);
        const Vector2 q[4] = {p.position - ax - ay, p.position - ax + ay, p.position + ax + ay, p.position + ax - ay};
        const Vector2 t[4] = {{uv.xMin(), uv.yMin()}, {uv.xMin(), uv.yMax()}, {uv.xMax(), uv.yMax()}, {uv.xMax(), uv.yMin()}};
        mesh.AddQuad(q, t, PackColor(c));
    }
}

}  // namespace tf
