// StateDrivenCamera: shows the child mapped to the current state of an animated object, blending when the
// state changes. The state name comes from a provider (for instance the name or tag of an animator's
// current state), or from `state` when no provider is set. A state with no mapping shows the first
// live child.
//   cam->SetStateProvider([animator] { return animator->CurrentStateName(); });
//   {"$type": "StateDrivenCamera", "instructions": [{"state": "Run", "camera": {"$id": 4}},
//                                                   {"state": "Attack", "camera": {"$id": 5}}]}
#pragma once

#include "engine/camera/CameraGroup.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tf {

struct StateCameraInstruction {
    std::string state;
    Ref<VirtualCamera> camera;

    template <class V> void Fields(V& v) { v("state", state); v("camera", camera); }
};

class StateDrivenCamera final : public CameraGroup {
public:
    std::vector<StateCameraInstruction> instructions;
    std::string state;

    // Read once a frame; the view it returns must stay valid until the next call.
    void SetStateProvider(std::function<std::string_view()> provider) { provider_ = std::move(provider); }

    template <class V> void Fields(V& v) { CameraGroup::Fields(v); v("instructions", instructions); v("state", state); }
    TF_VISIT_FIELDS

    void LinkChildren() override;

protected:
    VirtualCamera* SelectChild(float dt, bool firstFrame) override;

private:
    std::function<std::string_view()> provider_;
};

}  // namespace tf
