// engine/camera: virtual cameras and the brain that films through them.
//
//   VirtualCamera        a point of view: priority, follow and look-at targets with offsets and damping,
//                        field of view; with no target a fixed camera
//   FreeLookCamera       orbits its follow target
//   DollyCamera          rides a track, by position or towards its follow target
//   ClearShotCamera      shows the child camera with the best view of its target
//   BlendListCamera      plays child cameras in sequence, each blended in and held
//   MixingCamera         a weighted mix of its children
//   StateDrivenCamera    the child mapped to the current state of an animated object
//   CameraBrain          on the real camera: takes the highest live camera after LateUpdate and blends
//   CameraBlend          blend styles and curves, a blend in progress (re-timeable)
//   CameraSystem         the module: every camera's slot (priority, liveness, pose) in one array
//
// The camera system is made with every engine run and subscribes to the loop's lateUpdate phase;
// CameraModule::Of reads it (never creates it). Effects on top of the view
// (shakes) subscribe to CameraBrain::cameraUpdated and override the camera's world-to-camera matrix.
#pragma once

namespace tf {

class EngineLoop;
class CameraSystem;

class CameraModule {
public:
    static CameraSystem* Of(EngineLoop& loop);
};

}  // namespace tf
