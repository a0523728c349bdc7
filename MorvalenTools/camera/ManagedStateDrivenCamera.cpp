/*
 * Narrows the virtual camera found by the base set-up to a state-driven camera.
 */
#include "MorvalenTools/camera/ManagedStateDrivenCamera.h"

#include "engine/object/GameObject.h"
#include "engine/reflect/TypeRegistry.h"

namespace MorvalenTools::CameraManager {

TF_REGISTER_TYPE(ManagedStateDrivenCamera, "ManagedStateDrivenCamera",
                 "MorvalenTools.CameraManager.ManagedStateDrivenCamera");

void ManagedStateDrivenCamera::Setup() {
    ManagedCamera::Setup();
    // Run after the base call, or the cast would see an unfilled pointer.
    stateDrivenCamera_ = dynamic_cast<tf::StateDrivenCamera*>(VirtualCamera());
}

}  // namespace MorvalenTools::CameraManager
