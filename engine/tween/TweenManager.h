// TweenManager: the engine service that owns and advances every tween. It subscribes to the frame
// loop's tween phase when it is created (on first use) and frees its tweens at engine shutdown.
// Game code reaches it through the facade in engine/tween/Tweens.h.
#pragma once

#include "engine/app/EngineLoop.h"
#include "engine/core/Event.h"
#include "engine/tween/Tween.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace tf {

class TweenManager final : public EngineService {
public:
    static constexpr int kDefaultTweenCapacity = 200;
    static constexpr int kDefaultSequenceCapacity = 50;

    TweenManager();
    ~TweenManager() override;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The running engine's manager (made on first use); nullptr without a running engine.
    static TweenManager* Instance();
    // The manager if one exists, without making one.
    static TweenManager* Find() { return current_; }

    // Makes and registers a tween; it is advanced from the next tween pass on.
    template <class T, class... A>
    T* Create(A&&... args) {
        auto owned = std::make_unique<T>(std::forward<A>(args)...);
        T* tween = owned.get();
        Register(std::move(owned));
        return tween;
    }

    // The frame's pass: frees the tweens that ended since the last pass, then advances every running
    // tween in creation order by game or real time.
    void Update();
    // The same pass with explicit frame times.
    void Advance(float deltaTime, float unscaledDeltaTime);

    // Reserves room for that many tweens and sequences at once; going past grows with one warning.
    void SetCapacity(int tweens, int sequences);
    int tweenCapacity() const { return tweenCapacity_; }
    int sequenceCapacity() const { return sequenceCapacity_; }

    // Kills every active tween (sequences' tweens included) whose target is `target`; returns how many.
    int Kill(const Object* target, bool complete = false);
    int KillAll(bool complete = false);
    bool IsTweening(const Object* target) const;
    // Active tweens and sequences, nested ones included.
    int ActiveCount() const;
    // Tweens and sequences held, including those that ended and are freed at the next pass.
    int tweenCount() const { return tweenCount_; }
    int sequenceCount() const { return sequenceCount_; }

    Tween* Lookup(std::uint32_t slot, std::uint64_t serial) const;
    // A tween ended or joined a sequence: the next pass tidies the list.
    void NoteEnded() { collect_ = true; }

private:
    struct Slot {
        std::unique_ptr<Tween> tween;
        std::uint64_t serial = 0;
        std::uint64_t endSeen = 0;  // the pass that first found it ended; it is freed at the next one
    };
    void Register(std::unique_ptr<Tween> tween);
    void Collect();            // frees ended top-level tweens, drops nested ones from the list
    void Free(Tween* tween);   // a tween and everything nested in it
    void Grow(bool sequence);  // past the capacity: raise it, warning once
    void Reserve();

    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
    std::vector<Tween*> active_;  // top-level tweens in creation order
    int tweenCount_ = 0;
    int sequenceCount_ = 0;
    int tweenCapacity_ = kDefaultTweenCapacity;
    int sequenceCapacity_ = kDefaultSequenceCapacity;
    bool warnedTweens_ = false;
    bool warnedSequences_ = false;
    bool updating_ = false;
    bool collect_ = false;
    int awaitingFree_ = 0;  // ended top-level tweens seen by a pass and not yet freed
    std::uint64_t passes_ = 0;
    EngineLoop* loop_ = nullptr;
    EventToken token_ = 0;

    static inline TweenManager* current_ = nullptr;
    static inline std::uint64_t nextSerial_ = 1;  // never reused, across engine runs too
};

}  // namespace tf
