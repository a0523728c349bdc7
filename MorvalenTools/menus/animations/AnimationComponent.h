// AnimationComponent: the base of the components that let authors attach UI animations to objects.
// With PlayOnEnable (the default) it plays when enabled and stops when disabled.
#pragma once

#include "engine/object/Behaviour.h"

namespace MorvalenTools::Menus::Animations {

class AnimationComponent : public tf::Behaviour {
public:
    virtual bool PlayOnEnable() const { return playOnEnable; }
    virtual void SetPlayOnEnable(bool value) { playOnEnable = value; }
    virtual void Play() = 0;
    virtual void Stop() = 0;

protected:
    void OnEnable() override {
        if (PlayOnEnable()) Play();
    }
    void OnDisable() override {
        if (PlayOnEnable()) Stop();
    }
    bool playOnEnable = true;
};

}  // namespace MorvalenTools::Menus::Animations
