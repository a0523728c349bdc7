// Animator: plays an AnimatorController on the skeleton below its object. Parameters are set by name or
// by StringToHash id (converted once); the fight waits on state tags and normalized time:
//   animator->SetTrigger(Animator::StringToHash("Attack1"));
//   if (animator->GetCurrentAnimatorStateInfo(0).IsTag("Attack")) ...
// In scene files: {"$type": "Animator", "controller": "Animation/Player", "updateMode": 0, "speed": 1}
// (updateMode 0 runs on game time, 1 on real time). The state machine lives in the AnimationModule
// (this component holds its id); it advances in the loop's animation phase, after Update, routines and
// tweens and before LateUpdate. Parameters set in a frame count from that frame's update on.
#pragma once

#include "engine/animation/AnimationModule.h"
#include "engine/assets/AssetRef.h"
#include "engine/object/Behaviour.h"

#include <string_view>

namespace tf {

enum class AnimatorUpdateMode { Normal = 0, UnscaledTime = 1 };

class Animator final : public Behaviour {
public:
    ~Animator() override;

    // A 32-bit CRC of the UTF-8 name, as a signed int; "" gives 0.
    static int StringToHash(std::string_view name);

    AnimatorController* runtimeAnimatorController() const { return controller_.get(); }
    void SetController(std::shared_ptr<AnimatorController> controller);

    void SetTrigger(int id);
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void ResetTrigger(int id);
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    void SetBool(int id, bool value);
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    bool GetBool(int id) const;
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    void SetFloat(int id, float value);
    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
    float GetFloat(int id) const;
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    void SetInteger(int id, int value);
    void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
    int GetInteger(int id) const;
    int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    int layerCount() const;
    void SetLayerWeight(int layer, float weight);
    float GetLayerWeight(int layer) const;
    // Back to the default states and parameter values; the bones are found again.
    void Rebind();

    float speed() const { return speed_; }
    void SetSpeed(float s);
    AnimatorUpdateMode updateMode() const { return static_cast<AnimatorUpdateMode>(updateMode_); }
    void SetUpdateMode(AnimatorUpdateMode mode);

    AnimatorId id() const { return id_; }

    template <class V> void Fields(V& v) { v("controller", controller_); v("updateMode", updateMode_); v("speed", speed_); }
    TF_VISIT_FIELDS

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    AnimationModule* Module() const;
    void Bind();
    void Release();
    void SetParameter(int id, float value, AnimatorParameterType type, const char* kind);
    float GetParameter(int id, AnimatorParameterType type) const;

    AssetRef<AnimatorController> controller_;
    int updateMode_ = 0;
    float speed_ = 1;
    AnimatorId id_;
    bool warnedNoModule_ = false;
};

}  // namespace tf
