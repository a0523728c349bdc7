/*
 * Keeps a single camera object alive across scenes and switches its render type, with each camera
 * access going through a cached lookup.
 */
#include "MorvalenTools/MenuManager/ScreenSpaceCamera.h"

#include "engine/app/EngineLoop.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Scene.h"

namespace MorvalenTools::MenuManager {

TF_REGISTER_TYPE(ScreenSpaceCamera, "ScreenSpaceCamera", "MorvalenTools.MenuManager.ScreenSpaceCamera");

ScreenSpaceCamera::~ScreenSpaceCamera() {
    // A replaced camera may be destroyed after its successor took the slot, so only the current
    // holder clears it.
    if (instance_ == this) instance_ = nullptr;
}

void ScreenSpaceCamera::Awake() {
    if (instance_ && instance_ != this) tf::Destroy(instance_->gameObject());
    instance_ = this;
    tf::DontDestroyOnLoad(gameObject());
    GetCamera();
}

tf::Camera* ScreenSpaceCamera::GetCamera() {
    // A failed lookup is not remembered: the component is searched for again on the next call.
    if (!m_camera) m_camera = gameObject()->GetComponent<tf::Camera>();
    return m_camera;
}

// Reports Base when the object has no camera.
tf::CameraRenderType ScreenSpaceCamera::cameraData() {
    tf::Camera* c = GetCamera();
    return c ? c->renderType() : tf::CameraRenderType::Base;
}

void ScreenSpaceCamera::SetOverlay() {
    if (tf::Camera* c = GetCamera()) c->SetRenderType(tf::CameraRenderType::Overlay);
}

void ScreenSpaceCamera::SetBase() {
    if (tf::Camera* c = GetCamera()) c->SetRenderType(tf::CameraRenderType::Base);
}

}  // namespace MorvalenTools::MenuManager
