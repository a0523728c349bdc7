// UiParticles: a burst of particles drawn inside a UI canvas, as one graphic among the others (so it
// sorts, fades with canvas groups and hides with its menu). Play() emits `burstCount` particles along
// a segment of the local x axis (a seam: rotate the object to turn it), each thrown outward and slowed
// by drag; without an attractor they fade out over their lifetime. A UiParticleAttractor pointing at
// the system takes them over after its delay and brings each one to its position (see that class).
// Runs on real time. The particle array is reserved once: a steady frame allocates nothing.
//   {"$type": "UiParticles", "burstCount": 20, "sprite": "Art/UI/spark", "startSpeed": {"min": 300, "max": 800}}
//   particles->Play();   particles->particleCount();
#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/object/Object.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

#include <cstdint>
#include <vector>

namespace tf {

class UiParticleAttractor;

struct UiParticle {
    Vector2 free{0};      // where drag and speed alone would have it (local space)
    Vector2 position{0};  // where it is drawn
    Vector2 velocity{0};
    float age = 0;
    float lifetime = 1;
    float size = 30;
    float rotation = 0, spin = 0;  // degrees, degrees per second
    float travel = 0.5f;           // seconds from the attractor's grip to arrival
    Color color = Color::white();
};

class UiParticles final : public Graphic {
public:
    UiParticles() { raycastTarget_ = false; }

    int burstCount = 20;
    int maxParticles = 256;
    FloatRange startLifetime{0.8f, 1.2f};  // without an attractor
    FloatRange startSpeed{250, 700};       // canvas units per second
    FloatRange startSize{26, 42};
    FloatRange startSpin{-360, 360};
    ColorRange startColor;
    float spawnLength = 200;  // the segment on local x the particles start from
    float drag = 5;           // 1/s: how fast the outward throw dies
    float fadeIn = 0.06f;     // seconds to full alpha
    AssetRef<Sprite> sprite;
    std::uint32_t randomSeed = 0;  // 0: a new stream per system

    void Play();
    void Clear();
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<UiParticle>& particles() const { return particles_; }
    // Advances by dt seconds (the frame does this with the real frame time).
    void Advance(float dt);

    // The attractor pulling this system (set by the attractor as it is enabled), or null.
    UiParticleAttractor* attractor() const;
    void SetAttractor(UiParticleAttractor* a);

    void Awake() override;
    void Update() override;

    template <class V> void Fields(V& v) {
        Graphic::Fields(v);
        v("burstCount", burstCount); v("maxParticles", maxParticles); v("startLifetime", startLifetime);
        v("startSpeed", startSpeed); v("startSize", startSize); v("startSpin", startSpin); v("startColor", startColor);
        v("spawnLength", spawnLength); v("drag", drag); v("fadeIn", fadeIn); v("sprite", sprite);
        v("randomSeed", randomSeed);
    }
    void Visit(FieldVisitor& visitor) override {
        Fields(visitor);
        SetVerticesDirty();
    }

protected:
    void Populate(UiMesh& mesh, const Rect& rect) override;
    void OnDisable() override;

private:
    float Random01();
    float Range(const FloatRange& r) { return r.min + (r.max - r.min) * Random01(); }

    std::vector<UiParticle> particles_;
    Ref<UiParticleAttractor> attractor_;
    std::uint32_t rng_ = 0;
};

}  // namespace tf
