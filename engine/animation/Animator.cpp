/*
 * Drives one state machine instance that lives in the AnimationModule. Only its id is kept here,
 * along with the controller, speed and update mode needed to create it again. Bind creates the
 * instance and Release destroys it; the lifecycle callbacks and SetController go through these
 * two. The typed setters and getters share SetParameter and GetParameter, which carry values as
 * floats. The module is looked up afresh by each method that needs it, so queries made while it is
 * not running give default values.
 */
#include "engine/animation/Animator.h"

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/TypeRegistry.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace tf {
namespace {

// Table for the reflected CRC-32. Entry i is the remainder after eight one-bit steps on i, so the
// hash can take a whole byte per lookup. Being constexpr, it is ready before static initializers
// elsewhere hash a name.
constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}
constexpr auto kCrcTable = MakeCrcTable();

}  // namespace

TF_REGISTER_TYPE(Animator, "Animator");

// Standard CRC-32, so an id is the same on each run: "123456789" gives 0xCBF43926, which as an int
// is -873187034. Negative ids are ordinary values.
int Animator::StringToHash(std::string_view name) {
    if (name.empty()) return 0;
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char ch : name) crc = kCrcTable[(crc ^ ch) & 0xFFu] ^ (crc >> 8);
    return static_cast<int>(crc ^ 0xFFFFFFFFu);
}

Animator::~Animator() { Release(); }

AnimationModule* Animator::Module() const { return AnimationModule::Instance(); }

// Does nothing while an id is held, so Awake and OnEnable can both call it. Without a module it
// logs once per component and leaves id_ empty, and the next call tries again. Speed and update
// mode are passed on here because they may have been set before the instance existed.
void Animator::Bind() {
    if (id_) return;
    AnimationModule* m = Module();
    if (!m) {
        if (!warnedNoModule_) Log::Errorf("Animator on '{}': the animation module is not running", gameObject()->name());
        warnedNoModule_ = true;
        return;
    }
    id_ = m->Create(transform(), controller_.asset());
    m->SetSpeed(id_, speed_);
    m->SetUnscaledTime(id_, updateMode_ == 1);
}

// The module may already be gone at teardown. The id is cleared either way, so the destructor can
// follow OnDestroy without a second Destroy.
void Animator::Release() {
    if (!id_) return;
    if (AnimationModule* m = Module()) m->Destroy(id_);
    id_ = {};
}

void Animator::Awake() { Bind(); }
void Animator::OnEnable() {
    Bind();
    if (AnimationModule* m = Module()) m->SetActive(id_, true);
}
void Animator::OnDisable() {
    if (AnimationModule* m = Module()) m->SetActive(id_, false);
}
void Animator::OnDestroy() { Release(); }

void Animator::SetController(std::shared_ptr<AnimatorController> controller) {
    controller_ = AssetRef<AnimatorController>(std::move(controller));
    // The instance was created from the old controller, and Bind does nothing while an id is held.
    // On an inactive object the new one is created later, by OnEnable.
    Release();
    if (gameObject() && gameObject()->activeInHierarchy()) Bind();
}

void Animator::SetParameter(int id, float value, AnimatorParameterType type, const char* kind) {
    AnimationModule* m = Module();
    // A value set before Bind has succeeded is dropped, not kept for later.
    if (!m || !id_) return;
    if (!m->SetParameter(id_, id, value, type))
        Log::Warningf("Animator on '{}': no {} parameter with id {}", gameObject()->name(), kind, id);
}

float Animator::GetParameter(int id, AnimatorParameterType type) const {
    AnimationModule* m = Module();
    float v = 0;
    if (m && id_) m->GetParameter(id_, id, type, v);
    return v;
}

void Animator::SetTrigger(int id) { SetParameter(id, 1, AnimatorParameterType::Trigger, "trigger"); }
void Animator::ResetTrigger(int id) { SetParameter(id, 0, AnimatorParameterType::Trigger, "trigger"); }
void Animator::SetBool(int id, bool value) { SetParameter(id, value ? 1.f : 0.f, AnimatorParameterType::Bool, "bool"); }
bool Animator::GetBool(int id) const { return GetParameter(id, AnimatorParameterType::Bool) != 0; }
void Animator::SetFloat(int id, float value) { SetParameter(id, value, AnimatorParameterType::Float, "float"); }
float Animator::GetFloat(int id) const { return GetParameter(id, AnimatorParameterType::Float); }
void Animator::SetInteger(int id, int value) { SetParameter(id, static_cast<float>(value), AnimatorParameterType::Int, "int"); }
// The value comes back as a float, so it is rounded: 2.9999 gives 3, where a plain cast would give
// 2.
int Animator::GetInteger(int id) const { return static_cast<int>(std::lround(GetParameter(id, AnimatorParameterType::Int))); }

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    AnimationModule* m = Module();
    return m ? m->CurrentState(id_, layer) : AnimatorStateInfo{};
}
AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    AnimationModule* m = Module();
    return m ? m->NextState(id_, layer) : AnimatorStateInfo{};
}
bool Animator::IsInTransition(int layer) const {
    AnimationModule* m = Module();
    return m && m->IsInTransition(id_, layer);
}
int Animator::layerCount() const {
    AnimationModule* m = Module();
    return m ? m->layerCount(id_) : 0;
}
void Animator::SetLayerWeight(int layer, float weight) {
    if (AnimationModule* m = Module()) m->SetLayerWeight(id_, layer, weight);
}
float Animator::GetLayerWeight(int layer) const {
    AnimationModule* m = Module();
    return m ? m->GetLayerWeight(id_, layer) : 0.f;
}
void Animator::Rebind() {
    if (AnimationModule* m = Module(); m && id_) m->Rebind(id_, transform());
}
void Animator::SetSpeed(float s) {
    speed_ = s;
    if (AnimationModule* m = Module()) m->SetSpeed(id_, s);
}
void Animator::SetUpdateMode(AnimatorUpdateMode mode) {
    updateMode_ = static_cast<int>(mode);
    if (AnimationModule* m = Module()) m->SetUnscaledTime(id_, updateMode_ == 1);
}

}  // namespace tf
