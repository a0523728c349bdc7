// Tween: one timed change of a value, owned by the TweenManager. Made by the factories in
// engine/tween/Tweens.h and configured by chained setters:
//   TweenHandle h = Tweens::LocalMove(transform, to, 0.5f)->SetEase(Ease::OutElastic)->OnComplete(done);
//
// Lifetime and handles. The manager owns every tween. The `Tween*` a factory returns stays valid at
// least until the end of the current frame (an ended tween is freed at the start of the next tween
// pass), which is enough for chaining and for an immediate Kill. Anything kept across frames is a
// TweenHandle: it names one tween for good (slot plus a serial that is never reused), so testing or
// killing a handle whose tween ended long ago is always safe and simply does nothing.
//
// Clock. A tween advances once per frame in the loop's tween phase, by game time (Time::deltaTime) or,
// with SetUpdate(true), by real time (Time::unscaledDeltaTime), so it keeps running at time scale 0.
// Tweens are applied in creation order: of two tweens on one value the later one wins. A tween made
// before the tween phase advances by that frame's time in the same frame. Its start value is read
// when it starts, i.e. on the first advance past its delay.
//
// Ending. A tween ends once: it completes (OnComplete), or it is killed. `Kill()` stops it where it
// stands (no jump to the end, no OnComplete); `Kill(true)` completes it first. A tween whose target
// object is destroyed is killed before it would touch it. OnKill runs whenever a tween ends, after
// OnComplete when it completed.
#pragma once

#include "engine/core/AnimationCurve.h"
#include "engine/object/Object.h"
#include "engine/tween/Ease.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace tf {

class Tween;
class Sequence;
class TweenManager;

// A safe reference to a tween; empty (and inactive) by default.
class TweenHandle {
public:
    TweenHandle() = default;
    TweenHandle(const Tween* tween);  // NOLINT: a factory's Tween* converts, as an assignment would

    // True while the tween exists and has neither completed nor been killed.
    bool IsActive() const;
    explicit operator bool() const { return IsActive(); }
    // The tween while it is active, else nullptr.
    Tween* get() const;
    // Kills the tween if it is active (see Tween::Kill).
    void Kill(bool complete = false) const;
    void Reset() { slot_ = 0, serial_ = 0; }
    bool empty() const { return serial_ == 0; }

    friend bool operator==(const TweenHandle&, const TweenHandle&) = default;

private:
    std::uint32_t slot_ = 0;
    std::uint64_t serial_ = 0;
};

class Tween {
public:
    virtual ~Tween();
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    Tween* SetEase(Ease ease);
    // Eases by the curve over 0..1 (keys outside that range are clamped by the curve's ends).
    Tween* SetEase(AnimationCurve curve);
    Tween* SetDelay(float seconds);
    // true: advance by real time (unaffected by the time scale); false (default): by game time.
    // Ignored on a tween inside a sequence, which follows its sequence's clock.
    Tween* SetUpdate(bool unscaledTime);
    // The object the tween belongs to: Tweens::Kill(target) finds it, and its destruction kills it.
    Tween* SetTarget(Object* target);
    Tween* OnStart(std::function<void()> callback);
    Tween* OnUpdate(std::function<void()> callback);
    Tween* OnComplete(std::function<void()> callback);
    Tween* OnKill(std::function<void()> callback);

    void Kill(bool complete = false);
    void Complete() { Kill(true); }
    // A paused tween keeps its place; a tween inside a sequence follows its sequence instead.
    void Pause() { paused_ = true; }
    void Play() { paused_ = false; }

    bool IsActive() const { return state_ == State::Pending || state_ == State::Playing; }
    bool IsPlaying() const { return state_ == State::Playing && !paused_; }
    bool IsPaused() const { return paused_; }
    bool IsComplete() const { return state_ == State::Completed; }
    // Past its delay (its start value has been read).
    bool HasStarted() const { return started_; }
    bool IsSequence() const { return isSequence_; }
    // The sequence that drives this tween, or nullptr.
    Sequence* sequence() const { return parent_; }

    float Duration() const { return duration_; }
    float Delay() const { return delay_; }
    // Seconds of its duration played so far (0 until the delay has passed).
    float Elapsed() const;
    float ElapsedPercentage() const;
    Ease ease() const { return ease_; }
    bool isUnscaled() const { return unscaled_; }
    // The target while it lives, else nullptr.
    Object* target() const { return target_.get(); }
    bool hasTarget() const { return hasTarget_; }
    TweenHandle handle() const { return TweenHandle(this); }

    // Tweens come from a pool, so that a frame's tweens lie close together in memory.
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size);

protected:
    explicit Tween(float duration);

    // Reads the start value(s); called once, when the delay has passed.
    virtual void Startup() {}
    // Shows the tween at `position` seconds into its duration; atEnd on the final call.
    virtual void Render(float position, bool atEnd) = 0;
    // Called when the tween ends, before OnKill (a sequence ends its children here).
    virtual void Ended() {}

    // The eased progress at `position` (by the ease or the custom curve).
    float Eased(float position) const;

    // Moves the tween to `time` seconds on its own clock (its delay included).
    void Goto(double time);
    // Ends the tween as killed, without completing it.
    void EndKilled();

    float duration_ = 0;
    bool isSequence_ = false;
    Sequence* parent_ = nullptr;

private:
    friend class TweenManager;
    friend class TweenHandle;
    friend class Sequence;

    enum class State : std::uint8_t { Pending, Playing, Completed, Killed };

    void Advance(float dt) {
        if (!paused_) Goto(time_ + dt);
    }
    bool TargetLost() const { return hasTarget_ && !target_; }
    void Finish();
    void FireKill();

    // What most tweens never use lives apart, so the per-frame fields stay small.
    struct Extras {
        AnimationCurve curve;
        std::function<void()> onStart, onUpdate, onComplete, onKill;
    };
    Extras& extras();

    double time_ = 0;  // seconds on the tween's clock, delay included
    float delay_ = 0;
    Ease ease_ = kDefaultEase;
    State state_ = State::Pending;
    bool started_ = false;
    bool paused_ = false;
    bool unscaled_ = false;
    bool hasTarget_ = false;
    bool hasUpdate_ = false;  // an OnUpdate callback is set
    Ref<Object> target_;
    std::unique_ptr<Extras> extras_;
    std::uint32_t slot_ = 0;
    std::uint64_t serial_ = 0;
};

}  // namespace tf
