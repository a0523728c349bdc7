// BaseTouchInput: a base component for scene objects that want the touch manager's events as handlers.
// While enabled, its handlers are subscribed to OnTouchDown, OnTouchUp, OnTap, OnTouchHeld and onSwipe.
// A TouchInputHandler must exist before one is enabled.
#pragma once

#include "MorvalenTools/touch_input/FingerTouch.h"
#include "MorvalenTools/touch_input/SwipeInfo.h"
#include "engine/object/Behaviour.h"

namespace MorvalenTools::TouchInput {

class TouchManager;

class BaseTouchInput : public tf::Behaviour {
public:
    void OnEnable() override;
    void OnDisable() override;

    virtual void OnDown(FingerTouch& finger) = 0;
    virtual void OnHeld(FingerTouch& finger) = 0;
    virtual void OnUp(FingerTouch& finger) = 0;
    virtual void OnTap(FingerTouch& finger) = 0;
    virtual void OnSwipe(SwipeInfo& swipe) = 0;

private:
    TouchManager* _subscribed = nullptr;
};

}  // namespace MorvalenTools::TouchInput
