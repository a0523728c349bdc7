/*
 * Builds a timeline of tweens and callbacks and plays it as one tween. The adding methods pass
 * through CanAdd and track the length, with entries kept sorted by time. Startup then measures the
 * whole tree again, and Render moves each entry it reaches to that entry's local time. Ended kills
 * the tweens that are still active.
 */
#include "engine/tween/Sequence.h"

#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <utility>

namespace tf {

Sequence::Sequence() : Tween(0) { isSequence_ = true; }

Sequence::~Sequence() = default;

bool Sequence::CanAdd() const {
    if (IsActive() && !HasStarted() && time_ <= 0) return true;
    Log::Error("[Tweens] A sequence can only be built before it starts playing");
    return false;
}

void Sequence::AddEntry(Entry entry) {
    // upper_bound places a new entry behind those with the same time, which keeps ties in the
    // order added.
    auto at = std::upper_bound(entries_.begin(), entries_.end(), entry.time,
                               [](double t, const Entry& e) { return t < e.time; });
    entries_.insert(at, std::move(entry));
    tweens_.clear();
    for (const Entry& e : entries_)
        if (e.tween) tweens_.push_back(e.tween);
}

Sequence* Sequence::Insert(float time, Tween* tween) {
    if (!CanAdd()) return this;
    if (!tween) {
        Log::Error("[Tweens] Can't add a missing tween to a sequence");
        return this;
    }
    // The walk up through the parents stops a cycle, which would make RecomputeEnd recurse without
    // end.
    for (const Sequence* s = this; s; s = s->parent_) {
        if (s == tween) {
            Log::Error("[Tweens] Can't add a sequence to itself or to a sequence inside it");
            return this;
        }
    }
    if (tween->parent_) {
        Log::Error("[Tweens] Can't add a tween that is already in a sequence");
        return this;
    }
    if (!tween->IsActive() || tween->HasStarted() || tween->time_ > 0) {
        Log::Error("[Tweens] Can't add a tween that has already played or ended to a sequence");
        return this;
    }
    const double at = time > 0 ? time : 0;
    tween->parent_ = this;
    if (TweenManager* manager = TweenManager::Find()) manager->NoteEnded();  // leaves the top-level list
    AddEntry({at, tween, {}, false});
    lastTime_ = at;
    // A tween inserted at 1 with delay 0.5 and duration 2 ends at 3.5.
    end_ = std::max(end_, at + tween->delay_ + tween->duration_);
    duration_ = static_cast<float>(end_);
    return this;
}

Sequence* Sequence::Append(Tween* tween) { return Insert(static_cast<float>(end_), tween); }

Sequence* Sequence::Join(Tween* tween) { return Insert(static_cast<float>(lastTime_), tween); }

Sequence* Sequence::InsertCallback(float time, std::function<void()> callback) {
    if (!CanAdd()) return this;
    const double at = time > 0 ? time : 0;
    AddEntry({at, nullptr, std::move(callback), false});
    lastTime_ = at;
    fixedEnd_ = std::max(fixedEnd_, at);
    end_ = std::max(end_, at);
    duration_ = static_cast<float>(end_);
    return this;
}

Sequence* Sequence::AppendCallback(std::function<void()> callback) {
    return InsertCallback(static_cast<float>(end_), std::move(callback));
}

Sequence* Sequence::AppendInterval(float seconds) {
    if (!CanAdd()) return this;
    end_ += seconds > 0 ? seconds : 0;
    // An interval has no entry to measure, so its end is stored here for RecomputeEnd to keep.
    fixedEnd_ = end_;
    duration_ = static_cast<float>(end_);
    return this;
}

double Sequence::RecomputeEnd() {
    double end = fixedEnd_;
    for (const Entry& e : entries_) {
        if (!e.tween) continue;
        // Runs first because it refreshes the nested duration_ that the next line reads.
        if (e.tween->IsSequence()) static_cast<Sequence*>(e.tween)->RecomputeEnd();
        end = std::max(end, e.time + e.tween->delay_ + e.tween->duration_);
    }
    end_ = end;
    duration_ = static_cast<float>(end_);
    return end_;
}

void Sequence::Startup() {
    if (!parent_) RecomputeEnd();  // the outermost sequence settles the whole tree
}

void Sequence::Render(float position, bool atEnd) {
    // Entries never change once the sequence plays, so the loop may hold references into it.
    for (Entry& e : entries_) {
        // Entries are sorted, so the rest lie later still.
        if (!atEnd && e.time > position) break;
        if (e.tween) {
            if (e.tween->IsActive()) {
                const double local = position - e.time;
                const double full = static_cast<double>(e.tween->delay_) + e.tween->duration_;
                // At the end each tween goes at least to its full length, so rounding to float
                // can't leave it just short.
                e.tween->Goto(atEnd ? std::max(local, full) : local);
            }
        } else if (!e.fired) {
            // Set before the call, so a callback that re-enters Render can't fire twice.
            e.fired = true;
            if (e.callback) e.callback();
        }
        // A tween or callback above may have ended this sequence.
        if (!IsActive()) return;
    }
}

// For a nested sequence EndKilled leads back here, so its own tweens end the same way.
void Sequence::Ended() {
    for (Entry& e : entries_)
        if (e.tween && e.tween->IsActive()) e.tween->EndKilled();
}

}  // namespace tf
