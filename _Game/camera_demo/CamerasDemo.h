// CamerasDemo: the Cameras scene's director. It switches between its managed cameras on a timer, each
// switch with a different blend (an ease-in-out, a custom curve, a linear blend timed by speed), walks
// the runner up and down the path so the follow camera has something to follow, and plays a hit shake
// when space is pressed in the window.
#pragma once

#include "MorvalenTools/camera/ManagedCamera.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Object.h"
#include "engine/object/Transform.h"
#include "engine/reflect/FieldVisitor.h"

#include <vector>

namespace Game::Scripts::CameraDemo {

class CamerasDemo final : public tf::Behaviour {
public:
    std::vector<tf::Ref<MorvalenTools::CameraManager::ManagedCamera>> cameras;
    tf::Ref<tf::Transform> runner;
    float firstSwitch = 1;  // seconds before the first switch
    float interval = 3;     // seconds between switches
    float runDistance = 2;  // the runner's stride up and down the path

    // Switches made so far.
    int switches() const { return switches_; }
    // Makes the next switch now (the timer's own call).
    void SwitchToNext();
    // The shake the space key plays.
    void PlayHitShake();

    template <class V> void Fields(V& v) {
        v("cameras", cameras); v("runner", runner); v("firstSwitch", firstSwitch); v("interval", interval);
        v("runDistance", runDistance);
    }
    TF_VISIT_FIELDS

    void Start() override;
    void Update() override;

private:
    int current_ = 0;
    int switches_ = 0;
    float nextSwitch_ = 0;
    tf::Vector3 runnerStart_{0};
};

}  // namespace Game::Scripts::CameraDemo
