// AttractedUiParticles: one pooled reward burst of the effects menu. Its UI particles start from the
// join (the emitter's parent is placed there) and are pulled to the attractor, placed where the
// player's effect anchor is on screen; at the 20th arrival the burst switches itself off, which gives
// it back to the pool.
//   burst->SetAttractorPosition(toUi); burst->SetParticlesPosition(fromUi); go->SetActive(true); burst->Play();
#pragma once

#include "engine/core/Math.h"
#include "engine/object/Behaviour.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/ui/UiParticleAttractor.h"

namespace Menus {

class AttractedUiParticles final : public tf::Behaviour {
public:
    static constexpr int PARTICLES_PER_BURST = 20;

    tf::Ref<tf::UiParticleAttractor> attractor;

    template <class V> void Fields(V& v) { v("attractor", attractor); }
    TF_VISIT_FIELDS

    void SetAttractorPosition(const tf::Vector3& position);
    void SetParticlesPosition(const tf::Vector3& position);
    void Play();
    int AttractedCount() const { return _attractedCount; }

    void Start() override;

protected:
    void OnDisable() override;

private:
    void OnAttracted();
    int _attractedCount = 0;
};

}  // namespace Menus
