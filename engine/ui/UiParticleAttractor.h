// UiParticleAttractor: pulls the particles of a UiParticles system to its own position and reports
// each one that arrives. A particle is left alone for `delay` seconds, then eased from where it drifted
// to the attractor over its own travel time (between minTravel and maxTravel), so every particle of a
// burst arrives. The target is read once per step from this object's world position: moving the
// attractor redirects the particles still in flight.
//   {"$type": "UiParticleAttractor", "particleSystem": {"$id": 12}, "delay": 0.2}
//   attractor->OnAttracted.Add([] { ++arrived; });
#pragma once

#include "engine/core/Event.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Object.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/ui/UiParticles.h"

namespace tf {

class UiParticleAttractor final : public Behaviour {
public:
    Ref<UiParticles> particleSystem;
    float delay = 0.2f;       // seconds after its birth a particle starts to be pulled
    float minTravel = 0.35f;  // seconds from the grip to the arrival
    float maxTravel = 0.6f;

    // Once per particle that reached the attractor.
    Event<> OnAttracted;

    template <class V> void Fields(V& v) {
        v("particleSystem", particleSystem); v("delay", delay); v("minTravel", minTravel); v("maxTravel", maxTravel);
    }
    TF_VISIT_FIELDS

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class UiParticles;
    void Release();
    Ref<UiParticles> held_;
};

}  // namespace tf
