// Sequence: a timeline of tweens and callbacks that is itself a tween (it can be delayed, killed,
// completed, awaited, and put into another sequence).
//   Sequence* s = Tweens::NewSequence();
//   s->Insert(0, Tweens::PunchPosition(t, {0, 0, -3}, 0.5f, 2, 1))
//    ->Join(Tweens::PunchScale(t, Vector3(1.2f), 0.5f, 2, 1))
//    ->AppendInterval(0.2f)
//    ->AppendCallback([] { ... });
// A tween put into a sequence leaves the manager's own list: the sequence drives it on its clock,
// starting it at its insert time (plus the tween's own delay). Build a sequence in the frame it is
// made, before it first advances; a tween can join a sequence only before it has advanced, and only
// one sequence. The sequence's duration is the end of its last tween, callback or interval. Entries
// run in order of their times (ties in the order added), so the later of two overlapping tweens on
// one value wins. The timeline runs linearly: eases belong to the tweens inside.
// Killing a sequence kills the tweens in it that have not ended; Kill(true) completes them and fires
// the callbacks not yet reached, in timeline order.
#pragma once

#include "engine/tween/Tween.h"

#include <functional>
#include <vector>

namespace tf {

class Sequence final : public Tween {
public:
    Sequence();
    ~Sequence() override;

    Sequence* Insert(float time, Tween* tween);
    Sequence* Append(Tween* tween);
    // Inserts at the time of the last tween or callback added.
    Sequence* Join(Tween* tween);
    Sequence* InsertCallback(float time, std::function<void()> callback);
    Sequence* AppendCallback(std::function<void()> callback);
    Sequence* AppendInterval(float seconds);

    // The shared setters, returning the sequence for chaining.
    Sequence* SetDelay(float seconds) { Tween::SetDelay(seconds); return this; }
    Sequence* SetUpdate(bool unscaledTime) { Tween::SetUpdate(unscaledTime); return this; }
    Sequence* SetTarget(Object* target) { Tween::SetTarget(target); return this; }
    Sequence* OnStart(std::function<void()> f) { Tween::OnStart(std::move(f)); return this; }
    Sequence* OnUpdate(std::function<void()> f) { Tween::OnUpdate(std::move(f)); return this; }
    Sequence* OnComplete(std::function<void()> f) { Tween::OnComplete(std::move(f)); return this; }
    Sequence* OnKill(std::function<void()> f) { Tween::OnKill(std::move(f)); return this; }
    Tween* SetEase(Ease) = delete;
    Tween* SetEase(AnimationCurve) = delete;

    // The tweens in the sequence, in timeline order (kept as they are added: reading allocates nothing).
    const std::vector<Tween*>& tweens() const { return tweens_; }
    int entryCount() const { return static_cast<int>(entries_.size()); }

protected:
    void Render(float position, bool atEnd) override;
    void Ended() override;

private:
    friend class TweenManager;
    struct Entry {
        double time = 0;
        Tween* tween = nullptr;
        std::function<void()> callback;
        bool fired = false;
    };
    bool CanAdd() const;
    void AddEntry(Entry entry);
    void Startup() override;
    // Recomputes the length from the entries (nested sequences first), in case a tween in it was
    // changed after it was added.
    double RecomputeEnd();

    std::vector<Entry> entries_;  // by time; ties in the order added
    std::vector<Tween*> tweens_;  // the entries' tweens, in the same order
    double end_ = 0;               // the timeline's length
    double fixedEnd_ = 0;          // the end set by callbacks and intervals
    double lastTime_ = 0;          // time of the last tween or callback added (Join)
};

}  // namespace tf
