/*
 * Runs animations made in code on the AnimationService and builds common ones for transforms. Play
 * starts the Run coroutine, which waits out the delay and then passes progress to UpdateCallback
 * frame by frame until the duration is reached. The Move, Scale and Rotate factories only build a
 * literal whose callback maps progress through the curve onto a transform; the caller still has to
 * call Play. Stop and IsPlaying work through _routine, which Run clears when it finishes.
 */
#include "MorvalenTools/menus/animations/AnimationLiteral.h"

#include "MorvalenTools/menus/animations/AnimationService.h"
#include "engine/core/Time.h"
#include "engine/object/Transform.h"

#include <cmath>

namespace MorvalenTools::Menus::Animations {

AnimationLiteral& AnimationLiteral::Play(float delay, std::function<void()> onEnd) {
    // One run at a time: a second Play restarts from the beginning. With no service nothing starts
    // and onEnd is not called.
    Stop();
    if (AnimationService* service = AnimationService::Instance()) _routine = service->Play(Run(delay, std::move(onEnd)));
    return *this;
}

AnimationLiteral& AnimationLiteral::Stop() {
    // Cancels without a last callback: the target stays where the latest frame put it, and onEnd
    // is not called.
    if (_routine && AnimationService::Exists()) AnimationService::Instance()->Stop(_routine);
    _routine = {};
    return *this;
}

bool AnimationLiteral::IsPlaying() const { return _routine && tf::Routines::IsRunning(_routine); }

tf::Routine AnimationLiteral::Run(float delay, std::function<void()> onEnd) {
    // Held by the routine, so that a literal nobody keeps still plays to its end.
    std::shared_ptr<AnimationLiteral> self = shared_from_this();
    if (delay > 0) {
        // Holds the starting value during the delay, which Paused does not interrupt.
        if (UpdateCallback) UpdateCallback(0);
        co_await tf::Wait::RealSeconds(delay);
    }
    float timer = 0;
    bool reversed = false;
    for (;;) {
        // Loops go back to 0 and drop the excess: with Duration 1, a timer of 1.03 becomes 0, not
        // 0.03. With a Duration above 0 they therefore pass by the finishing branch below, and
        // onEnd is not called for them.
        if (timer >= Duration && PlayBackType != PlayBack::PlayOnce) {
            timer = 0;
            if (PlayBackType == PlayBack::PingPong) reversed = !reversed;
        }
        if (timer >= Duration) {
            if (UpdateCallback) UpdateCallback(1);
            // Cleared first, so that onEnd sees IsPlaying false and can call Play again.
            _routine = {};
            if (onEnd) onEnd();
            co_return;
        }
        // While paused the timer stands still but the routine keeps waiting frame by frame, so
        // Resume goes on from the same progress.
        if (!Paused) {
            const float p = timer / Duration;
            // On the way back of a PingPong, 0.25 s into a Duration of 1 sends 0.75.
            if (UpdateCallback) UpdateCallback(reversed ? 1 - p : p);
            timer += tf::Time::unscaledDeltaTime();
        }
        co_await tf::Wait::NextFrame();
    }
}

namespace {
tf::Vector3 PositionOf(const tf::Transform* t, bool local) { return local ? t->localPosition() : t->position(); }
void SetPositionOf(tf::Transform* t, const tf::Vector3& p, bool local) {
    if (local)
        t->SetLocalPosition(p);
    else
        t->SetPosition(p);
}
// Spherical interpolation of two vectors, direction and length, not clamped.
tf::Vector3 SlerpUnclamped(const tf::Vector3& a, const tf::Vector3& b, float t) {
    const float la = glm::length(a), lb = glm::length(b);
    // A vector near zero has no direction, so this falls back to a straight line: (0, 0, 0) to (0,
    // 90, 0) at 0.5 gives (0, 45, 0).
    if (la < 1e-6f || lb < 1e-6f) return a + (b - a) * t;
    const tf::Vector3 na = a / la, nb = b / lb;
    const float omega = std::acos(std::clamp(glm::dot(na, nb), -1.f, 1.f));
    tf::Vector3 dir;
    // Nearly parallel vectors make sin(omega) almost 0, which the division below could not take.
    if (omega < 1e-5f) {
        dir = glm::normalize(na + (nb - na) * t);
    } else {
        dir = (std::sin((1 - t) * omega) * na + std::sin(t * omega) * nb) / std::sin(omega);
    }
    // Length is blended apart from direction: (2, 0, 0) to (0, 4, 0) at 0.5 points midway between
    // the axes with length 3, about (2.12, 2.12, 0).
    return dir * (la + (lb - la) * t);
}
}  // namespace

AnimationLiteral::Ptr AnimationLiteral::Move(tf::Transform* target, tf::Vector3 to, float duration,
                                             tf::AnimationCurve curve, bool local) {
    // The start is read here, when the literal is built, not when Play is called, and target must
    // not be null.
    return Move(target, PositionOf(target, local), to, duration, std::move(curve), local);
}

AnimationLiteral::Ptr AnimationLiteral::Move(tf::Transform* target, tf::Vector3 from, tf::Vector3 to, float duration,
                                             tf::AnimationCurve curve, bool local) {
    // Held as a Ref and tested at each callback, so nothing is written once it reads null.
    tf::Ref<tf::Transform> t(target);
    return std::make_shared<AnimationLiteral>(duration, [=](float p) {
        // The curve's value is not clamped here: 1.1 on a move from 0 to 10 gives 11.
        if (t) SetPositionOf(t.get(), from + (to - from) * curve.Evaluate(p), local);
    });
}

AnimationLiteral::Ptr AnimationLiteral::Move(tf::Transform* target, tf::Transform* to, float duration,
                                             tf::AnimationCurve curve, bool local) {
    tf::Ref<tf::Transform> t(target), goal(to);
    const tf::Vector3 from = PositionOf(target, local);
    return std::make_shared<AnimationLiteral>(duration, [=](float p) {
        // The goal's position is read at each callback, so a moving goal is followed, while the
        // start stays fixed.
        if (t && goal) SetPositionOf(t.get(), from + (PositionOf(goal.get(), local) - from) * curve.Evaluate(p), local);
    });
}

AnimationLiteral::Ptr AnimationLiteral::Scale(tf::Transform* target, tf::Vector3 to, float duration,
                                              tf::AnimationCurve curve) {
    return Scale(target, target->localScale(), to, duration, std::move(curve));
}

AnimationLiteral::Ptr AnimationLiteral::Scale(tf::Transform* target, tf::Vector3 from, tf::Vector3 to, float duration,
                                              tf::AnimationCurve curve) {
    tf::Ref<tf::Transform> t(target);
    return std::make_shared<AnimationLiteral>(duration, [=](float p) {
        if (t) t->SetLocalScale(from + (to - from) * curve.Evaluate(p));
    });
}

AnimationLiteral::Ptr AnimationLiteral::Rotate(tf::Transform* target, tf::Vector3 toEulerAngles, float duration,
                                               tf::AnimationCurve curve, bool local) {
    const tf::Vector3 from = local ? target->localEulerAngles() : target->rotation().eulerAngles();
    return Rotate(target, from, toEulerAngles, duration, std::move(curve), local);
}

AnimationLiteral::Ptr AnimationLiteral::Rotate(tf::Transform* target, tf::Vector3 fromEulerAngles, tf::Vector3 toEulerAngles,
                                               float duration, tf::AnimationCurve curve, bool local) {
    tf::Ref<tf::Transform> t(target);
    return std::make_shared<AnimationLiteral>(duration, [=](float p) {
        if (!t) return;
        // The angles are blended as vectors and only then made into a rotation, so (0, 0, 0) to
        // (0, 270, 0) turns through the full 270 degrees.
        const tf::Quaternion q = tf::Quaternion::Euler(SlerpUnclamped(fromEulerAngles, toEulerAngles, curve.Evaluate(p)));
        if (local)
            t->SetLocalRotation(q);
        else
            t->SetRotation(q);
    });
}

AnimationLiteral::Ptr AnimationLiteral::Rotate(tf::Transform* target, tf::Quaternion toRotation, float duration,
                                               tf::AnimationCurve curve, bool local) {
    return Rotate(target, local ? target->localRotation() : target->rotation(), toRotation, duration, std::move(curve),
                  local);
}

AnimationLiteral::Ptr AnimationLiteral::Rotate(tf::Transform* target, tf::Quaternion fromRotation,
                                               tf::Quaternion toRotation, float duration, tf::AnimationCurve curve,
                                               bool local) {
    tf::Ref<tf::Transform> t(target);
    return std::make_shared<AnimationLiteral>(duration, [=](float p) {
        if (!t) return;
        // glm::slerp takes the shorter arc, so a goal 270 degrees away about one axis is reached
        // by turning 90 degrees the other way.
        const tf::Quaternion q = glm::slerp(static_cast<const glm::quat&>(fromRotation),
                                            static_cast<const glm::quat&>(toRotation), curve.Evaluate(p));
        if (local)
            t->SetLocalRotation(q);
        else
            t->SetRotation(q);
    });
}

}  // namespace MorvalenTools::Menus::Animations
