/*
 * Narrows the virtual camera found by the base set-up to a free-look rig.
 */
#include "MorvalenTools/camera/ManagedFreeLookCamera.h"

#include "engine/object/GameObject.h"
#include "engine/reflect/TypeRegistry.h"

namespace MorvalenTools::CameraManager {

TF_REGISTER_TYPE(ManagedFreeLookCamera, "ManagedFreeLookCamera",
                 "MorvalenTools.CameraManager.ManagedFreeLookCamera");

void ManagedFreeLookCamera::Setup() {
    ManagedCamera::Setup();
    // Needs the base call first, since that fills the pointer cast here.
    freeLookCamera_ = dynamic_cast<tf::FreeLookCamera*>(VirtualCamera());
}

}  // namespace MorvalenTools::CameraManager
