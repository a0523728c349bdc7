// A headless engine with the real camera (Camera, CameraBrain, CameraManager) and managed cameras.
#pragma once

#include "MorvalenTools/camera/CameraManager.h"
#include "MorvalenTools/camera/ManagedCamera.h"
#include "engine/app/EngineRunner.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"

#include <string>

namespace CameraTests {

using namespace MorvalenTools::CameraManager;

// Tests fill this with designated initialisers, which must follow the declaration order of the
// fields.
struct ManagedCameraSettings {
    bool stayActivate = false;
    bool setCurrentAtAwake = false;
    tf::Scene* scene = nullptr;
};

// The runner is the first member, so the engine exists before the constructor body creates any
// object. The pointers are plain references that the rig does not delete.
struct ManagerRig {
    tf::EngineRunner runner;
    tf::GameObject* cameraObject = nullptr;
    CameraManager* manager = nullptr;

    ManagerRig() {
        cameraObject = tf::GameObject::Create("Main Camera");
        cameraObject->SetTag("MainCamera");
        cameraObject->AddComponent<tf::Camera>();
        cameraObject->AddComponent<tf::CameraBrain>();
        // Added last, when the Camera and CameraBrain are already on the object.
        manager = cameraObject->AddComponent<CameraManager>();
    }

    // Built inactive, so the settings hold when its creation hook runs on activation.
    template <class T = ManagedCamera>
    T* Make(const std::string& name, tf::Vector3 at, ManagedCameraSettings s = {}) {
        tf::GameObject* g = tf::GameObject::Create(name, s.scene);
        g->SetActive(false);
        g->transform()->SetPosition(at);
        g->AddComponent<tf::VirtualCamera>();
        T* m = g->AddComponent<T>();
        m->stayActivate = s.stayActivate;
        m->setCurrentAtAwake = s.setCurrentAtAwake;
        // Activation runs the creation hook, so a camera without stayActivate or setCurrentAtAwake
        // is inactive again by the time it is returned.
        g->SetActive(true);
        return m;
    }

    // Reads the real camera, so during a blend this is the blended position and not that of a
    // managed camera.
    tf::Vector3 position() const { return cameraObject->transform()->position(); }
    tf::CameraBrain* brain() const { return manager->Brain(); }
};

}  // namespace CameraTests
