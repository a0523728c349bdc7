#include "MorvalenTools/camera/ManagedVirtualCamera.h"

#include "engine/object/GameObject.h"
#include "engine/reflect/TypeRegistry.h"

#include <typeinfo>

namespace MorvalenTools::CameraManager {

TF_REGISTER_TYPE(ManagedVirtualCamera, "ManagedVirtualCamera",
                 "MorvalenTools.CameraManager.ManagedVirtualCamera");

void ManagedVirtualCamera::Setup() {
    ManagedCamera::Setup();
    tf::VirtualCamera* v = VirtualCamera();
    // Only a plain one: the other kinds derive from it but have managed classes of their own.
    virtualCamera_ = v && typeid(*v) == typeid(tf::VirtualCamera) ? v : nullptr;
}

}  // namespace MorvalenTools::CameraManager
