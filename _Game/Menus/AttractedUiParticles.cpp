#include "_Game/Menus/AttractedUiParticles.h"

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

namespace Menus {

TF_REGISTER_TYPE(AttractedUiParticles, "AttractedUiParticles", "Menus.AttractedUiParticles");

namespace {
// UI objects are placed through their rectangle, so that the layout keeps them where they were put.
void PlaceAt(tf::Transform* t, const tf::Vector3& world) {
    if (auto* rt = tf::RectTransform::Of(t->gameObject()))
        rt->SetWorldPosition(world);
    else
        t->SetPosition(world);
}
}  // namespace

void AttractedUiParticles::Start() {
    if (attractor) attractor->OnAttracted.Add(this, &AttractedUiParticles::OnAttracted);
}

void AttractedUiParticles::OnAttracted() {
    if (++_attractedCount != PARTICLES_PER_BURST) return;
    _attractedCount = 0;
    gameObject()->SetActive(false);
}

// A burst cut short (its menu hidden) starts its next use from nothing.
void AttractedUiParticles::OnDisable() { _attractedCount = 0; }

void AttractedUiParticles::SetAttractorPosition(const tf::Vector3& position) {
    if (attractor) PlaceAt(attractor->transform(), position);
}

void AttractedUiParticles::SetParticlesPosition(const tf::Vector3& position) {
    if (!attractor || !attractor->particleSystem) return;
    tf::Transform* parent = attractor->particleSystem->transform()->parent();
    PlaceAt(parent ? parent : attractor->particleSystem->transform(), position);
}

void AttractedUiParticles::Play() {
    if (attractor && attractor->particleSystem) attractor->particleSystem->Play();
}

}  // namespace Menus
