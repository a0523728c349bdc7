// ScreenSpaceCamera: the persistent overlay camera that draws camera-space menus and the feedback
// layer above the game camera. There is one: a new one destroys the object of the one before and
// takes its place, and it survives scene loads. The menu manager stacks it on the main camera.
//   if (ScreenSpaceCamera::Exists()) ScreenSpaceCamera::Instance()->SetOverlay();
#pragma once

#include "engine/object/Behaviour.h"
#include "engine/render/Camera.h"

namespace MorvalenTools::MenuManager {

class ScreenSpaceCamera final : public tf::Behaviour {
public:
    static constexpr int ExecutionOrder = -500;
    ~ScreenSpaceCamera() override;

    static ScreenSpaceCamera* Instance() { return instance_; }
    static bool Exists() { return instance_ != nullptr; }

    tf::Camera* GetCamera();
    // The camera's render type (base or overlay), as the render pipeline sees it.
    tf::CameraRenderType cameraData();
    void SetOverlay();
    void SetBase();

    void Awake() override;

private:
    static inline ScreenSpaceCamera* instance_ = nullptr;
    tf::Camera* m_camera = nullptr;
};

}  // namespace MorvalenTools::MenuManager
