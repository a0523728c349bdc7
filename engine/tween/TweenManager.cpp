/*
 * Keeps the tweens in a slot table that owns them, beside a list of raw pointers that fixes the
 * order they run in. Registering enters a tween in both; a pass first sweeps the list, then
 * advances the running top-level tweens and leaves nested ones to their sequence. Ended tweens
 * stay allocated until a later sweep, so a callback can kill tweens in the middle of a pass
 * without pulling memory from under the loop. Slots are reused but serials are not, which tells a
 * stale handle from a live one.
 */
#include "engine/tween/TweenManager.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/Sequence.h"

#include <algorithm>

namespace tf {

TF_ENGINE_MODULE(TweenManager, ModuleOrder::Tween);

TweenManager::TweenManager() : loop_(EngineLoop::current()) {
    current_ = this;
    if (loop_) token_ = loop_->hooks().tweens.Add(this, &TweenManager::Update);
    Reserve();
}

TweenManager::~TweenManager() {
    if (loop_) loop_->hooks().tweens.Remove(token_);
    // Engine teardown: the tweens go without running any callback, and handles already read as
    // inactive while they are freed.
    if (current_ == this) current_ = nullptr;
    active_.clear();
    slots_.clear();
}

TweenManager* TweenManager::Instance() {
    return current_;  // made at engine start; null when no engine runs
}

// Tweens and sequences share these vectors, so room is made for the sum, 200 + 50 = 250 by
// default. A vector's reserve never shrinks it, so lowering a capacity frees no memory.
void TweenManager::Reserve() {
    const auto total = static_cast<std::size_t>(tweenCapacity_ + sequenceCapacity_);
    slots_.reserve(total);
    freeSlots_.reserve(total);
    active_.reserve(total);
}

void TweenManager::SetCapacity(int tweens, int sequences) {
    tweenCapacity_ = std::max(tweens, 1);
    sequenceCapacity_ = std::max(sequences, 1);
    warnedTweens_ = warnedSequences_ = false;
    Reserve();
}

void TweenManager::Grow(bool sequence) {
    int& capacity = sequence ? sequenceCapacity_ : tweenCapacity_;
    bool& warned = sequence ? warnedSequences_ : warnedTweens_;
    const int count = sequence ? sequenceCount_ : tweenCount_;
    const int old = capacity;
    // Usually doubles: the 201st tween takes 200 to 400. The count wins when SetCapacity went far
    // below what is held: a capacity of 10 with 301 tweens becomes 301, not 20.
    capacity = std::max(old * 2, count);
    if (!warned) {
        warned = true;
        Log::Warningf("[Tweens] {} {} at once, past the capacity of {}: growing it to {}. Raise it with "
                      "Tweens::SetCapacity.",
                      count, sequence ? "sequences" : "tweens", old, capacity);
    }
    Reserve();
}

void TweenManager::Register(std::unique_ptr<Tween> owned) {
    Tween* tween = owned.get();
    std::uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    tween->slot_ = slot;
    tween->serial_ = nextSerial_++;
    // Moving the owner does not move the tween, so the pointers in active_ and at the caller stay
    // good, even when slots_ reallocates.
    slots_[slot] = Slot{std::move(owned), tween->serial_, 0};
    active_.push_back(tween);
    if (tween->IsSequence()) {
        if (++sequenceCount_ > sequenceCapacity_) Grow(true);
    } else {
        if (++tweenCount_ > tweenCapacity_) Grow(false);
    }
}

// Serials start at 1, so an empty handle (0, 0) cannot match an occupied slot. It can match a
// freed one, whose tween pointer is null.
Tween* TweenManager::Lookup(std::uint32_t slot, std::uint64_t serial) const {
    if (slot >= slots_.size()) return nullptr;
    const Slot& s = slots_[slot];
    return s.serial == serial ? s.tween.get() : nullptr;
}

void TweenManager::Free(Tween* tween) {
    if (tween->IsSequence()) {
        auto* sequence = static_cast<Sequence*>(tween);
        // Children go first, since the entries that name them die with the sequence.
        for (std::size_t i = 0; i < sequence->entries_.size(); ++i)
            if (Tween* child = sequence->entries_[i].tween) Free(child);
    }
    if (tween->IsSequence())
        --sequenceCount_;
    else
        --tweenCount_;
    const std::uint32_t slot = tween->slot_;
    Slot& s = slots_[slot];
    s.serial = 0;
    s.endSeen = 0;
    freeSlots_.push_back(slot);
    s.tween.reset();
}

// Freeing takes two sweeps: a tween that ends during pass 7 is stamped by the sweep of pass 8 and
// freed by that of pass 9. awaitingFree_ brings the second sweep about when nothing new has set
// collect_. Closing the gaps in place keeps creation order.
void TweenManager::Collect() {
    if (!collect_ && awaitingFree_ == 0) return;
    collect_ = false;
    awaitingFree_ = 0;
    std::size_t kept = 0;
    for (Tween* tween : active_) {
        if (tween->parent_) continue;  // driven (and freed) by its sequence
        if (!tween->IsActive()) {
            Slot& s = slots_[tween->slot_];
            if (s.endSeen != 0 && s.endSeen < passes_) {
                Free(tween);
                continue;
            }
            // Kept for one more pass, so a Tween* from the frame it ended in stays valid.
            if (s.endSeen == 0) s.endSeen = passes_;
            ++awaitingFree_;
        }
        active_[kept++] = tween;
    }
    active_.resize(kept);
}

void TweenManager::Update() { Advance(Time::deltaTime(), Time::unscaledDeltaTime()); }

void TweenManager::Advance(float deltaTime, float unscaledDeltaTime) {
    if (updating_) return;  // a callback cannot start a nested pass
    updating_ = true;
    ++passes_;
    Collect();
    // Tweens made by callbacks during the pass start on the next one.
    const std::size_t count = active_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Read by index because a callback that makes a tween may reallocate active_.
        Tween* tween = active_[i];
        // Tested even after Collect: an earlier callback in this pass may have ended this tween or
        // put it into a sequence.
        if (tween->parent_ || !tween->IsActive()) continue;
        tween->Advance(tween->unscaled_ ? unscaledDeltaTime : deltaTime);
    }
    updating_ = false;
}

namespace {
// Kills `tween` if it belongs to `target`, or else the tweens of `target` nested in it.
int KillOf(Tween* tween, const Object* target, bool complete) {
    if (!tween->IsActive()) return 0;
    if (tween->hasTarget() && tween->target() == target) {
        tween->Kill(complete);
        return 1;
    }
    // Only a sequence that did not match is searched; one that matched was killed whole and
    // counted as 1.
    if (!tween->IsSequence()) return 0;
    int killed = 0;
    const std::vector<Tween*>& children = static_cast<Sequence*>(tween)->tweens();
    for (Tween* child : children) killed += KillOf(child, target, complete);
    return killed;
}

bool Tweening(const Tween* tween, const Object* target) {
    if (!tween->IsActive()) return false;
    if (tween->hasTarget() && tween->target() == target) return true;
    if (!tween->IsSequence()) return false;
    for (const Tween* child : static_cast<const Sequence*>(tween)->tweens())
        if (Tweening(child, target)) return true;
    return false;
}

int CountActive(const Tween* tween) {
    if (!tween->IsActive()) return 0;
    int n = 1;
    if (tween->IsSequence())
        for (const Tween* child : static_cast<const Sequence*>(tween)->tweens()) n += CountActive(child);
    return n;
}
}  // namespace

int TweenManager::Kill(const Object* target, bool complete) {
    // target() is also null once a tween's own target is destroyed, so a null argument would match
    // those tweens.
    if (!target) return 0;
    int killed = 0;
    const std::size_t count = active_.size();  // tweens made by the kills' callbacks are spared
    for (std::size_t i = 0; i < count; ++i) {
        Tween* tween = active_[i];
        if (!tween->parent_) killed += KillOf(tween, target, complete);
    }
    return killed;
}

// Counts top-level tweens only: an active sequence of three active tweens adds 1 here but 4 to
// ActiveCount.
int TweenManager::KillAll(bool complete) {
    int killed = 0;
    const std::size_t count = active_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Tween* tween = active_[i];
        if (tween->parent_ || !tween->IsActive()) continue;
        tween->Kill(complete);
        ++killed;
    }
    return killed;
}

bool TweenManager::IsTweening(const Object* target) const {
    if (!target) return false;
    for (const Tween* tween : active_)
        if (!tween->parent_ && Tweening(tween, target)) return true;
    return false;
}

int TweenManager::ActiveCount() const {
    int n = 0;
    for (const Tween* tween : active_)
        if (!tween->parent_) n += CountActive(tween);
    return n;
}

}  // namespace tf
