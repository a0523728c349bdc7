#include "engine/camera/CameraModule.h"

#include "engine/camera/CameraSystem.h"

namespace tf {

// Every engine run gets its camera system, made with the loop.
TF_ENGINE_MODULE(CameraSystem, ModuleOrder::Camera);

CameraSystem* CameraModule::Of(EngineLoop& loop) { return loop.Find<CameraSystem>(); }

}  // namespace tf
