/*
 * Picks the child to show from the current state name and links the mapped cameras to this group.
 */
#include "engine/camera/StateDrivenCamera.h"

#include "engine/reflect/TypeRegistry.h"

namespace tf {

TF_REGISTER_TYPE(StateDrivenCamera, "StateDrivenCamera");

void StateDrivenCamera::LinkChildren() {
    CameraGroup::LinkChildren();
    // Mapped cameras need not appear in childCameras, so they are claimed here too.
    for (auto& i : instructions)
        if (i.camera && i.camera->parentCamera() != this) i.camera->SetParentCamera(this);
}

VirtualCamera* StateDrivenCamera::SelectChild(float, bool) {
    std::string_view now = provider_ ? provider_() : std::string_view(state);
    // The first live match wins, so a mapping whose camera is not live falls through to a later
    // one with the same state, then to the fallbacks below.
    for (auto& i : instructions)
        if (i.state == now && i.camera && i.camera->isLive()) return i.camera.get();
    for (auto& c : childCameras)
        if (c && c->isLive()) return c.get();
    for (auto& i : instructions)
        if (i.camera && i.camera->isLive()) return i.camera.get();
    return nullptr;
}

}  // namespace tf
