/*
 * Ties the attractor to its particle system for as long as it is enabled, keeping the joined
 * system in held_ so later edits to particleSystem can't misdirect the release.
 */
#include "engine/ui/UiParticleAttractor.h"

#include "engine/reflect/TypeRegistry.h"

namespace tf {

TF_REGISTER_TYPE(UiParticleAttractor, "UiParticleAttractor");

void UiParticleAttractor::OnEnable() {
    held_ = particleSystem.get();
    if (held_) held_->SetAttractor(this);
}

void UiParticleAttractor::Release() {
    // Another attractor may have taken the system over meanwhile; its link must survive.
    if (UiParticles* p = held_.get(); p && p->attractor() == this) p->SetAttractor(nullptr);
    held_ = nullptr;
}

void UiParticleAttractor::OnDisable() { Release(); }
void UiParticleAttractor::OnDestroy() { Release(); }

}  // namespace tf
