#include "engine/camera/CameraModule.h"

#include "engine/camera/CameraSystem.h"

namespace tf {

CameraSystem& CameraModule::Attach(EngineLoop& loop) {
    auto& system = loop.Get<CameraSystem>();
    if (!system.attached()) system.Attach(loop);
    return system;
}

}  // namespace tf
