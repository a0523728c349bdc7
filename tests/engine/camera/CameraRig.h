// A headless engine with a real camera (Camera + CameraBrain) and helpers to place virtual cameras.
#pragma once

#include "engine/app/EngineRunner.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"

#include <string>

namespace tf::test {

// Sets up an engine with one tagged camera object that carries both a Camera and the brain under
// test. Tests add virtual cameras through Make, run frames on `runner`, and read the result from
// position() and fov(), which look at the real camera, not at a virtual one.
struct CameraRig {
    // A member, so it is built before the constructor body creates any objects.
    EngineRunner runner;
    GameObject* cameraObject = nullptr;
    CameraBrain* brain = nullptr;

    CameraRig() {
        cameraObject = GameObject::Create("Main Camera");
        cameraObject->SetTag("MainCamera");
        cameraObject->AddComponent<Camera>();
        brain = cameraObject->AddComponent<CameraBrain>();
    }

    template <class T = VirtualCamera>
    T* Make(const std::string& name, Vector3 at, int priority = 10, float fov = 60) {
        GameObject* g = GameObject::Create(name);
        g->transform()->SetPosition(at);
        T* c = g->AddComponent<T>();
        c->SetPriority(priority);
        c->SetFieldOfView(fov);
        return c;
    }

    Vector3 position() const { return cameraObject->transform()->position(); }
    float fov() const { return cameraObject->GetComponent<Camera>()->fieldOfView(); }
};

}  // namespace tf::test
