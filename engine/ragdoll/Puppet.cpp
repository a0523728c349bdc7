/*
 * Connects a character's puppet component to the RagdollModule, which owns the bodies and does the
 * simulation. The component keeps its settings and an id. OnEnable creates the record once, and
 * the mode, state and whole-body weight setters store their value and then send everything through
 * Push. The per-muscle calls keep no copy here and go straight to the module. Without a running
 * module the calls do nothing or return zero or empty values.
 */
#include "engine/ragdoll/Puppet.h"

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/reflect/TypeRegistry.h"

namespace tf {

TF_REGISTER_TYPE(Puppet, "Puppet");

Puppet::~Puppet() { Release(); }

void Puppet::OnEnable() {
    RagdollModule* m = RagdollModule::Current();
    if (!m) return;
    if (!id_) id_ = m->Create(transform(), settings_);
    Push(true);
}

// A disabled puppet keeps its record (and the rest pose it was built from) but no bodies.
void Puppet::OnDisable() {
    // The id stays set, so the next OnEnable skips Create and only pushes the settings again.
    if (RagdollModule* m = RagdollModule::Current(); m && id_) m->SetMode(id_, PuppetMode::Disabled);
}

void Puppet::OnDestroy() { Release(); }

// Runs from both OnDestroy and the destructor; clearing the id makes the second call do nothing.
void Puppet::Release() {
    if (!id_) return;
    if (RagdollModule* m = RagdollModule::Current()) m->Destroy(id_);
    id_ = {};
}

// Weights and state go before the mode, because SetMode may build the bodies and they should start
// in the right state.
void Puppet::Push(bool live) {
    RagdollModule* m = RagdollModule::Current();
    if (!m || !id_) return;
    m->SetWeights(id_, pinWeight_, muscleWeight_);
    m->SetState(id_, state());
    m->SetMode(id_, live ? mode() : PuppetMode::Disabled);
}

void Puppet::SetMode(PuppetMode m) {
    mode_ = static_cast<int>(m);
    Push(isActiveAndEnabled());
}
void Puppet::SetState(PuppetState s) {
    state_ = static_cast<int>(s);
    Push(isActiveAndEnabled());
}
void Puppet::SetPinWeight(float w) {
    pinWeight_ = w < 0 ? 0 : w > 1 ? 1 : w;
    Push(isActiveAndEnabled());
}
void Puppet::SetMuscleWeight(float w) {
    muscleWeight_ = w < 0 ? 0 : w > 1 ? 1 : w;
    Push(isActiveAndEnabled());
}

int Puppet::muscleCount() const { return id_ ? PuppetRig::kMuscleCount : 0; }

float Puppet::MusclePinWeight(int muscle) const {
    RagdollModule* m = RagdollModule::Current();
    return m ? m->MusclePinWeight(id_, muscle) : 0.f;
}
// The module sets both weights of a muscle together, so the other one is read back and passed on
// unchanged.
void Puppet::SetMusclePinWeight(int muscle, float w) {
    if (RagdollModule* m = RagdollModule::Current()) m->SetMuscleWeights(id_, muscle, w, m->MuscleMuscleWeight(id_, muscle));
}
float Puppet::MuscleMuscleWeight(int muscle) const {
    RagdollModule* m = RagdollModule::Current();
    return m ? m->MuscleMuscleWeight(id_, muscle) : 0.f;
}
void Puppet::SetMuscleMuscleWeight(int muscle, float w) {
    if (RagdollModule* m = RagdollModule::Current()) m->SetMuscleWeights(id_, muscle, m->MusclePinWeight(id_, muscle), w);
}

std::uint32_t Puppet::weightsVersion() const {
    RagdollModule* m = RagdollModule::Current();
    return m ? m->WeightsVersion(id_) : 0;
}

BodyId Puppet::MuscleBody(int muscle) const {
    RagdollModule* m = RagdollModule::Current();
    return m ? m->MuscleBody(id_, muscle) : BodyId{};
}

void Puppet::AddForce(int muscle, const Vector3& force, ForceMode mode) {
    BodyId body = MuscleBody(muscle);
    PhysicsModule* physics = PhysicsModule::Current();
    if (body && physics) physics->world().AddForce(body, force, mode);
}

}  // namespace tf
