/*
 * Narrows the virtual camera found by the base set-up to a clear-shot group.
 */
#include "MorvalenTools/camera/ManagedClearShotCamera.h"

#include "engine/object/GameObject.h"
#include "engine/reflect/TypeRegistry.h"

namespace MorvalenTools::CameraManager {

TF_REGISTER_TYPE(ManagedClearShotCamera, "ManagedClearShotCamera",
                 "MorvalenTools.CameraManager.ManagedClearShotCamera");

void ManagedClearShotCamera::Setup() {
    ManagedCamera::Setup();
    // A failed cast gives null, which also clears any earlier view.
    clearShotCamera_ = dynamic_cast<tf::ClearShotCamera*>(VirtualCamera());
}

}  // namespace MorvalenTools::CameraManager
