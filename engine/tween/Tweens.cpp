/*
 * Turns each factory call into a tween that the TweenManager makes and registers, mostly through a
 * few private templates that pair a getter with a setter. Transform shortcuts also make the
 * transform the target, which ties the tween's life to it; the general forms leave the target to
 * the caller. Making a tween aborts without a running engine, while kills and queries accept that
 * there is none. A missing getter, setter or transform is logged and yields a tween that has
 * already ended, so chained setters never meet a null pointer.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/Log.h"
#include "engine/object/Transform.h"
#include "engine/tween/PunchTween.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/ValueTween.h"

#include <cstdlib>
#include <utility>

namespace tf::Tweens {

namespace {

TweenManager& Manager() {
    TweenManager* manager = TweenManager::Instance();
    if (!manager) {
        Log::Error("[Tweens] Tweens need a running engine");
        std::abort();
    }
    return *manager;
}

// A tween that has already ended, so a bad call still returns something safe to chain on.
Tween* Refused(std::string_view why) {
    Log::Errorf("[Tweens] {}", why);
    // Takes a real slot until later passes free it. It is killed without completing, so the null
    // callback is not needed for a final value, and passes skip it from then on.
    Tween* tween = Manager().Create<ValueTween<float>>(0.f, 0.f, 0.f, nullptr);
    tween->Kill();
    return tween;
}

template <class T>
Tween* MakeTo(std::function<T()> getter, std::function<void(T)> setter, T end, float duration) {
    // Tested here because the getter is first needed when the tween starts, past any delay, when
    // the faulty call would be hard to trace.
    if (!getter || !setter) return Refused("To needs both a getter and a setter");
    return Manager().Create<ValueTween<T>>(std::move(getter), std::move(setter), end, duration);
}

template <class T>
Tween* MakeValue(T from, T to, float duration, std::function<void(T)> onUpdate) {
    return Manager().Create<ValueTween<T>>(from, to, duration, std::move(onUpdate));
}

template <class T>
Tween* OnTransform(Transform* transform, const char* what, std::function<T()> getter,
                   std::function<void(T)> setter, T end, float duration) {
    // Callers have built their lambdas by now, which is harmless with a null transform: it is only
    // captured, and nothing has called them.
    if (!transform) return Refused(fmt::format("{} needs a transform", what));
    // The lambdas hold a bare pointer. Having the transform as target kills the tween before it
    // would touch a destroyed one, and lets Kill(transform) find it.
    return Manager()
        .Create<ValueTween<T>>(std::move(getter), std::move(setter), end, duration)
        ->SetTarget(transform);
}

Tween* Axis(Transform* transform, const char* what, bool local, int axis, float to, float duration) {
    return OnTransform<float>(
        transform, what,
        [transform, local, axis] { return (local ? transform->localPosition() : transform->position())[axis]; },
        [transform, local, axis](float v) {
            // The whole vector is read again on each write, so the other two axes keep what
            // anything else gave them. With MoveX going from 1 to 5 and half done, and y meanwhile
            // set to 7 by another tween, (1, 7, 3) becomes (3, 7, 3).
            Vector3 p = local ? transform->localPosition() : transform->position();
            p[axis] = v;
            if (local)
                transform->SetLocalPosition(p);
            else
                transform->SetPosition(p);
        },
        to, duration);
}

}  // namespace

// T follows from the std::function types, so one body serves all the To overloads. No target is
// set: unless the caller chains SetTarget, Tweens::Kill(target) misses the tween, and whatever the
// lambdas capture must outlive it.
Tween* To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration) {
    return MakeTo(std::move(getter), std::move(setter), end, duration);
}
Tween* To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end, float duration) {
    return MakeTo(std::move(getter), std::move(setter), end, duration);
}
Tween* To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end, float duration) {
    return MakeTo(std::move(getter), std::move(setter), end, duration);
}
Tween* To(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration) {
    return MakeTo(std::move(getter), std::move(setter), end, duration);
}
Tween* To(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter, Quaternion end,
          float duration) {
    return MakeTo(std::move(getter), std::move(setter), end, duration);
}

Tween* Value(float from, float to, float duration, std::function<void(float)> onUpdate) {
    return MakeValue(from, to, duration, std::move(onUpdate));
}
Tween* Value(Vector2 from, Vector2 to, float duration, std::function<void(Vector2)> onUpdate) {
    return MakeValue(from, to, duration, std::move(onUpdate));
}
Tween* Value(Vector3 from, Vector3 to, float duration, std::function<void(Vector3)> onUpdate) {
    return MakeValue(from, to, duration, std::move(onUpdate));
}
Tween* Value(Color from, Color to, float duration, std::function<void(Color)> onUpdate) {
    return MakeValue(from, to, duration, std::move(onUpdate));
}

// Writes all three axes, so a MoveX made later overrides x alone, while one made earlier is
// overwritten in the same pass.
Tween* Move(Transform* transform, Vector3 to, float duration) {
    return OnTransform<Vector3>(
        transform, "Move", [transform] { return transform->position(); },
        [transform](Vector3 v) { transform->SetPosition(v); }, to, duration);
}
Tween* MoveX(Transform* transform, float to, float duration) { return Axis(transform, "MoveX", false, 0, to, duration); }
Tween* MoveY(Transform* transform, float to, float duration) { return Axis(transform, "MoveY", false, 1, to, duration); }
Tween* MoveZ(Transform* transform, float to, float duration) { return Axis(transform, "MoveZ", false, 2, to, duration); }

// Works relative to the parent, so the object still follows a parent that moves meanwhile, where
// Move holds it to a path in the world.
Tween* LocalMove(Transform* transform, Vector3 to, float duration) {
    return OnTransform<Vector3>(
        transform, "LocalMove", [transform] { return transform->localPosition(); },
        [transform](Vector3 v) { transform->SetLocalPosition(v); }, to, duration);
}
Tween* LocalMoveX(Transform* transform, float to, float duration) {
    return Axis(transform, "LocalMoveX", true, 0, to, duration);
}
Tween* LocalMoveY(Transform* transform, float to, float duration) {
    return Axis(transform, "LocalMoveY", true, 1, to, duration);
}
Tween* LocalMoveZ(Transform* transform, float to, float duration) {
    return Axis(transform, "LocalMoveZ", true, 2, to, duration);
}

Tween* Scale(Transform* transform, Vector3 to, float duration) {
    return OnTransform<Vector3>(
        transform, "Scale", [transform] { return transform->localScale(); },
        [transform](Vector3 v) { transform->SetLocalScale(v); }, to, duration);
}
Tween* Scale(Transform* transform, float to, float duration) { return Scale(transform, Vector3(to), duration); }

Tween* Rotate(Transform* transform, Quaternion to, float duration) {
    return OnTransform<Quaternion>(
        transform, "Rotate", [transform] { return transform->rotation(); },
        [transform](Quaternion q) { transform->SetRotation(q); }, to, duration);
}
Tween* LocalRotate(Transform* transform, Quaternion to, float duration) {
    return OnTransform<Quaternion>(
        transform, "LocalRotate", [transform] { return transform->localRotation(); },
        [transform](Quaternion q) { transform->SetLocalRotation(q); }, to, duration);
}

// `punch` is an offset from the start value, not an end value. As with To, the caller sets the
// target.
Tween* Punch(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 punch, float duration,
             int vibrato, float elasticity) {
    if (!getter || !setter) return Refused("Punch needs both a getter and a setter");
    return Manager().Create<PunchTween<Vector3>>(std::move(getter), std::move(setter), punch, duration, vibrato,
                                                 elasticity);
}

// Goes past OnTransform because that makes only ValueTweens, so the null test and the target are
// repeated here. A plain Kill in mid-swing leaves the transform displaced; Kill(true) brings it
// back to its start first.
Tween* PunchPosition(Transform* transform, Vector3 punch, float duration, int vibrato, float elasticity) {
    if (!transform) return Refused("PunchPosition needs a transform");
    return Manager()
        .Create<PunchTween<Vector3>>([transform] { return transform->localPosition(); },
                                     [transform](Vector3 v) { transform->SetLocalPosition(v); }, punch, duration,
                                     vibrato, elasticity)
        ->SetTarget(transform);
}

Tween* PunchScale(Transform* transform, Vector3 punch, float duration, int vibrato, float elasticity) {
    if (!transform) return Refused("PunchScale needs a transform");
    return Manager()
        .Create<PunchTween<Vector3>>([transform] { return transform->localScale(); },
                                     [transform](Vector3 v) { transform->SetLocalScale(v); }, punch, duration,
                                     vibrato, elasticity)
        ->SetTarget(transform);
}

// Value and punch differ in type here: the lambdas pass quaternions, while `punch` stays three
// Euler angles.
Tween* PunchRotation(Transform* transform, Vector3 punch, float duration, int vibrato, float elasticity) {
    if (!transform) return Refused("PunchRotation needs a transform");
    return Manager()
        .Create<PunchTween<Quaternion>>([transform] { return transform->localRotation(); },
                                        [transform](Quaternion q) { transform->SetLocalRotation(q); }, punch,
                                        duration, vibrato, elasticity)
        ->SetTarget(transform);
}

// Registered as a top-level tween at once, so the next pass advances it with no separate start
// call; fill it in the same frame.
Sequence* NewSequence() { return Manager().Create<Sequence>(); }

// Aborts without a running engine, unlike the kills below. Values under 1 are raised to 1.
void SetCapacity(int tweens, int sequences) { Manager().SetCapacity(tweens, sequences); }

// No manager means nothing to kill, so objects destroyed during or after engine shutdown may still
// call this: the manager clears its pointer before it frees the tweens.
int Kill(const Object* target, bool complete) {
    TweenManager* manager = TweenManager::Find();
    return manager ? manager->Kill(target, complete) : 0;
}

int KillAll(bool complete) {
    TweenManager* manager = TweenManager::Find();
    return manager ? manager->KillAll(complete) : 0;
}

bool IsTweening(const Object* target) {
    const TweenManager* manager = TweenManager::Find();
    return manager && manager->IsTweening(target);
}

int ActiveCount() {
    const TweenManager* manager = TweenManager::Find();
    return manager ? manager->ActiveCount() : 0;
}

}  // namespace tf::Tweens
