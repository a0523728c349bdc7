/*
 * Narrows the virtual camera found by the base set-up to a mixing camera.
 */
#include "MorvalenTools/camera/ManagedMixingCamera.h"

#include "engine/object/GameObject.h"
#include "engine/reflect/TypeRegistry.h"

namespace MorvalenTools::CameraManager {

TF_REGISTER_TYPE(ManagedMixingCamera, "ManagedMixingCamera",
                 "MorvalenTools.CameraManager.ManagedMixingCamera");

void ManagedMixingCamera::Setup() {
    ManagedCamera::Setup();
    // Null in, null out: an object without a camera is accepted.
    mixingCamera_ = dynamic_cast<tf::MixingCamera*>(VirtualCamera());
}

}  // namespace MorvalenTools::CameraManager
