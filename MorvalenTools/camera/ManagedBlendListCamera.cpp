/*
 * Narrows the virtual camera found by the base set-up to a blend list, once per set-up.
 */
#include "MorvalenTools/camera/ManagedBlendListCamera.h"

#include "engine/object/GameObject.h"
#include "engine/reflect/TypeRegistry.h"

namespace MorvalenTools::CameraManager {

TF_REGISTER_TYPE(ManagedBlendListCamera, "ManagedBlendListCamera",
                 "MorvalenTools.CameraManager.ManagedBlendListCamera");

void ManagedBlendListCamera::Setup() {
    ManagedCamera::Setup();
    // The cast reads what the base call fills, so it runs second.
    blendListCamera_ = dynamic_cast<tf::BlendListCamera*>(VirtualCamera());
}

}  // namespace MorvalenTools::CameraManager
