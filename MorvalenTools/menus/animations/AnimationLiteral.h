// AnimationLiteral: an animation made in code — a duration and a callback fed the progress 0..1 every
// frame on real time — with factories that move, scale and rotate any scene object along a curve.
// Its routine runs on the AnimationService.
//   auto spin = std::make_shared<AnimationLiteral>(1.f, [&](float p) { ... }, PlayBack::PingPong);
//   spin->Play();  spin->Pause();  spin->Resume();  spin->Stop();
//   AnimationLiteral::Scale(icon->transform(), {2, 2, 2}, 0.3f, curve)->Play();
#pragma once

#include "MorvalenTools/menus/animations/AnimationSettings.h"
#include "engine/core/AnimationCurve.h"
#include "engine/core/Math.h"
#include "engine/routine/Routine.h"

#include <functional>
#include <memory>

namespace tf {
class Transform;
}

namespace MorvalenTools::Menus::Animations {

// Must be owned by a shared_ptr, since Run calls shared_from_this, which throws std::bad_weak_ptr
// otherwise. Run reads the public fields as it goes, so they can be changed between frames.
class AnimationLiteral : public std::enable_shared_from_this<AnimationLiteral> {
public:
    using PlayBack = AnimationSettings::AnimationPlayBackType;
    using Callback = std::function<void(float)>;

    AnimationLiteral(float duration, Callback update, PlayBack playBackType = PlayBack::PlayOnce)
        : UpdateCallback(std::move(update)), Duration(duration), PlayBackType(playBackType) {}

    // May be empty; Run tests it before each call.
    Callback UpdateCallback;
    // Seconds of unscaled time. With PlayOnce, 0 goes straight to the end value.
    float Duration;
    // Neither Play nor Stop resets it, so a literal played while paused stays at its start until
    // Resume.
    bool Paused = false;
    // Switching a running loop to PlayOnce lets it finish at the end of the current pass and call
    // onEnd.
    PlayBack PlayBackType;

    AnimationLiteral& Play(std::function<void()> onEnd = nullptr) { return Play(0, std::move(onEnd)); }
    AnimationLiteral& Play(float delay, std::function<void()> onEnd = nullptr);
    // Does nothing when no routine is running, so it can be called at any time.
    AnimationLiteral& Stop();
    AnimationLiteral& Pause() { Paused = true; return *this; }
    AnimationLiteral& Resume() { Paused = false; return *this; }
    bool IsPlaying() const;

    using Ptr = std::shared_ptr<AnimationLiteral>;
    // In Move, Scale and Rotate, the forms without a start value read it from the target when
    // called. The local flag chooses between local and world space.
    static Ptr Move(tf::Transform* target, tf::Vector3 to, float duration, tf::AnimationCurve curve, bool local = true);
    static Ptr Move(tf::Transform* target, tf::Vector3 from, tf::Vector3 to, float duration, tf::AnimationCurve curve,
                    bool local = true);
    // Heads for the other transform's current position, so that one may move meanwhile.
    static Ptr Move(tf::Transform* target, tf::Transform* to, float duration, tf::AnimationCurve curve, bool local = true);
    static Ptr Scale(tf::Transform* target, tf::Vector3 to, float duration, tf::AnimationCurve curve);
    static Ptr Scale(tf::Transform* target, tf::Vector3 from, tf::Vector3 to, float duration, tf::AnimationCurve curve);
    // The Euler forms blend the angles themselves; the quaternion forms below turn by the shorter
    // arc.
    static Ptr Rotate(tf::Transform* target, tf::Vector3 toEulerAngles, float duration, tf::AnimationCurve curve,
                      bool local = true);
    static Ptr Rotate(tf::Transform* target, tf::Vector3 fromEulerAngles, tf::Vector3 toEulerAngles, float duration,
                      tf::AnimationCurve curve, bool local = true);
    static Ptr Rotate(tf::Transform* target, tf::Quaternion toRotation, float duration, tf::AnimationCurve curve,
                      bool local = true);
    static Ptr Rotate(tf::Transform* target, tf::Quaternion fromRotation, tf::Quaternion toRotation, float duration,
                      tf::AnimationCurve curve, bool local = true);

private:
    tf::Routine Run(float delay, std::function<void()> onEnd);
    // Set by Play; emptied by Stop and by Run just before onEnd.
    tf::RoutineHandle _routine;
};

}  // namespace MorvalenTools::Menus::Animations
