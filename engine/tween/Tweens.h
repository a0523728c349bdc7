// Tweens: the engine's tweening module.
//
//   Tween* t = Tweens::LocalMove(transform, target, 0.5f);
//   t->SetEase(Ease::OutBack)->SetDelay(0.1f)->SetUpdate(true /*real time*/)->OnComplete([] { ... });
//   TweenHandle h = t;             // keep handles, not pointers, across frames
//   h.Kill();                      // stop where it stands; h.Kill(true) completes first
//   Tweens::Kill(transform);       // every tween of a target
//   co_await Wait::ForTween(h);    // in a routine: until the tween has ended
//
// What it offers:
// - Tweens of any value through a getter and a setter (`To`) for float, Vector2, Vector3, Color and
//   Quaternion, from the getter's value when the tween starts to an end value; value tweens (`Value`)
//   from a given start to an end, reporting each value; shortcuts for transforms (world and local
//   position, whole or one axis; local scale; rotation). The target of a shortcut is the transform.
//   UI properties (canvas group alpha, image fill, slider value) are one `To` over their accessors.
// - Punch tweens (position, scale, rotation, or any Vector3): an oscillation that ends on its start.
// - Sequences (engine/tween/Sequence.h) of tweens, callbacks and intervals.
// - Eases: the Penner set, Linear and custom AnimationCurves (engine/tween/Ease.h); default OutQuad.
// Semantics of clocks, order, ending and handles are in engine/tween/Tween.h. A running engine is
// required to make tweens; the queries and kills do nothing without one.
#pragma once

#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

#include <functional>

namespace tf {

class Object;
class Transform;

namespace Tweens {

// From the getter's value at start to `end` in `duration` seconds, written through the setter.
Tween* To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration);
Tween* To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end, float duration);
Tween* To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end, float duration);
Tween* To(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration);
Tween* To(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter, Quaternion end,
          float duration);

// From `from` to `to`, handing every value to onUpdate.
Tween* Value(float from, float to, float duration, std::function<void(float)> onUpdate);
Tween* Value(Vector2 from, Vector2 to, float duration, std::function<void(Vector2)> onUpdate);
Tween* Value(Vector3 from, Vector3 to, float duration, std::function<void(Vector3)> onUpdate);
Tween* Value(Color from, Color to, float duration, std::function<void(Color)> onUpdate);

// Transform shortcuts. The single-axis forms change only that axis and read the others anew on every
// update, so other tweens may drive them at the same time.
Tween* Move(Transform* transform, Vector3 to, float duration);
Tween* MoveX(Transform* transform, float to, float duration);
Tween* MoveY(Transform* transform, float to, float duration);
Tween* MoveZ(Transform* transform, float to, float duration);
Tween* LocalMove(Transform* transform, Vector3 to, float duration);
Tween* LocalMoveX(Transform* transform, float to, float duration);
Tween* LocalMoveY(Transform* transform, float to, float duration);
Tween* LocalMoveZ(Transform* transform, float to, float duration);
Tween* Scale(Transform* transform, Vector3 to, float duration);
Tween* Scale(Transform* transform, float to, float duration);
Tween* Rotate(Transform* transform, Quaternion to, float duration);
Tween* LocalRotate(Transform* transform, Quaternion to, float duration);

// Punches (see engine/tween/PunchTween.h for vibrato and elasticity).
Tween* Punch(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 punch, float duration,
             int vibrato = 10, float elasticity = 1);
Tween* PunchPosition(Transform* transform, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
Tween* PunchScale(Transform* transform, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
// `punch` in Euler degrees, applied on top of the local rotation at start.
Tween* PunchRotation(Transform* transform, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);

Sequence* NewSequence();

// Reserves room for that many tweens and sequences running at once (the game sets 1250 and 50);
// going past grows with one warning and never drops a tween.
void SetCapacity(int tweens, int sequences);
// Kills every active tween whose target is `target` (inside sequences too); returns how many.
int Kill(const Object* target, bool complete = false);
int KillAll(bool complete = false);
bool IsTweening(const Object* target);
// Active tweens and sequences, nested ones included.
int ActiveCount();

}  // namespace Tweens

// co_await Wait::ForTween(t): until the tween has completed or been killed. A tween that has
// already ended does not suspend the routine.
struct TweenAwaiter {
    TweenHandle tween;
    Wait::Awaiter wait;
    bool await_ready() const { return !tween.IsActive(); }
    void await_suspend(Routine::Handle routine) { wait.await_suspend(routine); }
    void await_resume() const noexcept {}
};

namespace Wait {
inline TweenAwaiter ForTween(TweenHandle tween) {
    return {tween, Until([tween] { return !tween.IsActive(); })};
}
}  // namespace Wait

}  // namespace tf
