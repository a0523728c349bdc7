/*
 * Moves the runner and switches cameras against deadlines kept in scaled game time, and polls the
 * space key for the shake. Start must run first, since it sets the first deadline and the point
 * the runner swings around. The camera index and the switch count advance separately, so the blend
 * style does not depend on which camera comes next.
 */
#include "_Game/camera_demo/CamerasDemo.h"

#include "MorvalenTools/camera/CameraManager.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/TypeRegistry.h"

#include <cmath>

namespace Game::Scripts::CameraDemo {

TF_REGISTER_TYPE(CamerasDemo, "CamerasDemo");

using MorvalenTools::CameraManager::CameraManager;
using MorvalenTools::CameraManager::Shake;

void CamerasDemo::Start() {
    nextSwitch_ = tf::Time::time() + firstSwitch;
    if (runner) runnerStart_ = runner->position();
}

void CamerasDemo::Update() {
    if (runner) {
        float stride = std::sin(tf::Time::time() * 0.6f) * runDistance;
        runner->SetPosition(runnerStart_ + tf::Vector3(0, 0, stride));
    }
    if (!cameras.empty() && tf::Time::time() + 1e-4f >= nextSwitch_) {
        SwitchToNext();
        // Stepping from the old deadline, not from the current time, stops frame delays from
        // adding up: with the defaults, switches fall due 1, 4 and 7 seconds after Start.
        nextSwitch_ += interval;
    }
    if (tf::Input::GetKeyDown(tf::KeyCode::Space)) PlayHitShake();
}

void CamerasDemo::SwitchToNext() {
    if (cameras.empty()) return;
    // The first switch goes to the second entry, because current_ starts at 0; three cameras give
    // 1, 2, 0.
    current_ = (current_ + 1) % static_cast<int>(cameras.size());
    auto* next = cameras[current_].get();
    if (!next) return;
    std::string name = next->gameObject()->name();
    auto done = [name] { tf::Log::Infof("Cameras: on {}", name); };
    switch (switches_++ % 3) {
        case 0:
            next->Transition(1.f, tf::CameraBlendStyle::EaseInOut, done);
            break;
        case 1:  // fast away, slow to settle
            next->Transition(1.2f, tf::AnimationCurve{{0, 0, 0, 2.6f}, {0.45f, 0.82f, 0.9f, 0.9f}, {1, 1, 0, 0}}, done);
            break;
        default:
            next->TransitionBySpeed(8.f, 1.5f, tf::CameraBlendStyle::Linear, done);
            break;
    }
}

void CamerasDemo::PlayHitShake() {
    tf::Log::Info("Cameras: shake");
    CameraManager::ShakePlay(Shake::SmoothTypes::EaseOut, Shake::NoiseTypes::Perlin, {0.25f, 0.25f, 0.1f}, {1.5f, 1.5f, 3},
                             18, 0.6f);
}

}  // namespace Game::Scripts::CameraDemo
