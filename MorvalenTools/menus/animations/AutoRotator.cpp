/*
 * Runs one coroutine that waits for a step or frame, then turns the object by speed times elapsed
 * time; Play and Stop control it through the handle and the IsRotating flag.
 */
#include "MorvalenTools/menus/animations/AutoRotator.h"

#include "engine/core/Time.h"
#include "engine/object/Transform.h"
#include "engine/reflect/TypeRegistry.h"

namespace MorvalenTools::Menus::Animations {

TF_REGISTER_TYPE(AutoRotator, "AutoRotator", "MorvalenTools.Menus.Animations.AutoRotator");

void AutoRotator::Play() {
    // A second routine left running would double the speed.
    if (_routine) StopCoroutine(_routine);
    // Set before the routine starts, since its loop tests the flag.
    IsRotating = true;
    _routine = StartCoroutine(Spin());
}

void AutoRotator::Stop() {
    if (_routine) StopCoroutine(_routine);
    _routine = {};
    IsRotating = false;
}

tf::Routine AutoRotator::Spin() {
    while (IsRotating) {
        float dt = 0;
        // Read on every pass, so a mode change applies from the next wait. The time step is read
        // after the wait, to match the step or frame now running.
        switch (_mode) {
        case Modes::FixedTime:
            co_await tf::Wait::FixedStep();
            dt = tf::Time::fixedDeltaTime();
            break;
        case Modes::Time:
            co_await tf::Wait::NextFrame();
            dt = tf::Time::deltaTime();
            break;
        case Modes::UnscaledTime:
            co_await tf::Wait::NextFrame();
            dt = tf::Time::unscaledDeltaTime();
            break;
        }
        // The flag is public and may have been cleared during the wait; this prevents one last
        // turn.
        if (!IsRotating) break;
        const float angle = _angularSpeed * dt * (_invert ? -1.f : 1.f);
        // Multiplying on the right turns about the object's own axis. At 60 degrees per second and
        // a 0.02 s step, that is 1.2 degrees, or -1.2 inverted.
        transform()->SetLocalRotation(transform()->localRotation() * tf::Quaternion::AngleAxis(angle, _axis));
    }
}

}  // namespace MorvalenTools::Menus::Animations
