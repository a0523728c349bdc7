#include "engine/tween/Tween.h"

#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace tf {

// --- TweenHandle ---

TweenHandle::TweenHandle(const Tween* tween) {
    if (tween) {
        slot_ = tween->slot_;
        serial_ = tween->serial_;
    }
}

Tween* TweenHandle::get() const {
    if (serial_ == 0) return nullptr;
    const TweenManager* manager = TweenManager::Find();
    Tween* tween = manager ? manager->Lookup(slot_, serial_) : nullptr;
    return tween && tween->IsActive() ? tween : nullptr;
}

bool TweenHandle::IsActive() const { return get() != nullptr; }

void TweenHandle::Kill(bool complete) const {
    if (Tween* tween = get()) tween->Kill(complete);
}

// --- The pool ---

namespace {
// Blocks of a few sizes, carved from large chunks and reused through free lists. Tweens made one
// after another sit side by side, which keeps the frame's pass over them cache-friendly.
class TweenPool {
public:
    static constexpr std::size_t kGrain = 32;
    static constexpr std::size_t kClasses = 16;  // up to 512 bytes; larger tweens use the heap
    static constexpr std::size_t kBlocksPerChunk = 128;

    void* Allocate(std::size_t size) {
        const std::size_t c = ClassOf(size);
        if (c >= kClasses) return ::operator new(size);
        Block*& head = free_[c];
        if (!head) Refill(c);
        Block* block = head;
        head = block->next;
        return block;
    }
    void Release(void* p, std::size_t size) {
        const std::size_t c = ClassOf(size);
        if (c >= kClasses) {
            ::operator delete(p);
            return;
        }
        auto* block = static_cast<Block*>(p);
        block->next = free_[c];
        free_[c] = block;
    }

private:
    struct Block {
        Block* next;
    };
    static std::size_t ClassOf(std::size_t size) { return (size + kGrain - 1) / kGrain - 1; }
    void Refill(std::size_t c) {
        const std::size_t blockSize = (c + 1) * kGrain;
        auto* chunk = static_cast<unsigned char*>(::operator new(blockSize * kBlocksPerChunk));
        chunks_.push_back(chunk);
        // Linked so that blocks are handed out in address order.
        for (std::size_t i = kBlocksPerChunk; i-- > 0;) {
            auto* block = reinterpret_cast<Block*>(chunk + i * blockSize);
            block->next = free_[c];
            free_[c] = block;
        }
    }
    Block* free_[kClasses] = {};
    std::vector<unsigned char*> chunks_;  // kept for the life of the process
};

TweenPool& Pool() {
    static TweenPool* pool = new TweenPool;  // never destroyed: tweens may outlive static teardown
    return *pool;
}
}  // namespace

// Under AddressSanitizer tweens use the plain heap, so a stale Tween* is caught rather than recycled.
#if defined(__SANITIZE_ADDRESS__)
#define TF_TWEEN_POOL 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TF_TWEEN_POOL 0
#endif
#endif
#ifndef TF_TWEEN_POOL
#define TF_TWEEN_POOL 1
#endif

void* Tween::operator new(std::size_t size) {
    if constexpr (TF_TWEEN_POOL) return Pool().Allocate(size);
    return ::operator new(size);
}

void Tween::operator delete(void* block, std::size_t size) {
    if constexpr (TF_TWEEN_POOL)
        Pool().Release(block, size);
    else
        ::operator delete(block);
}

// --- Tween ---

Tween::Tween(float duration) : duration_(duration > 0 ? duration : 0) {}

Tween::~Tween() = default;

Tween::Extras& Tween::extras() {
    if (!extras_) extras_ = std::make_unique<Extras>();
    return *extras_;
}

Tween* Tween::SetEase(Ease ease) {
    ease_ = ease == Ease::Custom ? Ease::Linear : ease;
    if (extras_) extras_->curve.ClearKeys();
    return this;
}

Tween* Tween::SetEase(AnimationCurve curve) {
    ease_ = curve.length() > 0 ? Ease::Custom : Ease::Linear;
    extras().curve = std::move(curve);
    return this;
}

Tween* Tween::SetDelay(float seconds) {
    delay_ = seconds > 0 ? seconds : 0;
    return this;
}

Tween* Tween::SetUpdate(bool unscaledTime) {
    unscaled_ = unscaledTime;
    return this;
}

Tween* Tween::SetTarget(Object* target) {
    target_ = target;
    hasTarget_ = target != nullptr;
    return this;
}

Tween* Tween::OnStart(std::function<void()> callback) {
    extras().onStart = std::move(callback);
    return this;
}

Tween* Tween::OnUpdate(std::function<void()> callback) {
    hasUpdate_ = static_cast<bool>(callback);
    extras().onUpdate = std::move(callback);
    return this;
}

Tween* Tween::OnComplete(std::function<void()> callback) {
    extras().onComplete = std::move(callback);
    return this;
}

Tween* Tween::OnKill(std::function<void()> callback) {
    extras().onKill = std::move(callback);
    return this;
}

float Tween::Elapsed() const {
    const double played = time_ - delay_;
    if (played <= 0) return 0;
    return played >= duration_ ? duration_ : static_cast<float>(played);
}

float Tween::ElapsedPercentage() const { return duration_ > 0 ? Elapsed() / duration_ : (started_ ? 1.f : 0.f); }

float Tween::Eased(float position) const {
    const float t = duration_ > 0 ? position / duration_ : 1.f;
    if (ease_ == Ease::Custom) return extras_->curve.Evaluate(std::clamp(t, 0.f, 1.f));
    return EvaluateEase(ease_, t);
}

void Tween::Goto(double time) {
    if (!IsActive()) return;
    time_ = time;
    if (TargetLost()) {  // the target was destroyed: end without touching it
        EndKilled();
        return;
    }
    if (time_ < delay_) return;
    if (!started_) {
        started_ = true;
        state_ = State::Playing;
        Startup();
        if (extras_ && extras_->onStart) {
            extras_->onStart();
            if (!IsActive()) return;
            if (TargetLost()) {  // destroyed by the callback
                EndKilled();
                return;
            }
        }
    }
    const double played = time_ - delay_;
    const bool atEnd = played >= duration_;
    Render(atEnd ? duration_ : static_cast<float>(played), atEnd);
    if (!IsActive()) return;
    if (hasUpdate_) extras_->onUpdate();
    if (!IsActive()) return;
    if (atEnd) Finish();
}

void Tween::Kill(bool complete) {
    if (!IsActive()) return;
    if (complete) {
        // Jump to the end on the tween's own clock, whatever its pause; a lost target still ends
        // it as killed inside Goto.
        Goto(std::max(time_, static_cast<double>(delay_) + duration_));
        // Starting may have changed the duration (a sequence measures itself then): go again.
        if (IsActive() && started_) Goto(std::max(time_, static_cast<double>(delay_) + duration_));
        if (!IsActive()) return;  // completed (or ended by a callback)
    }
    EndKilled();
}

void Tween::Finish() {
    state_ = State::Completed;
    Ended();
    if (extras_ && extras_->onComplete) {
        auto callback = std::move(extras_->onComplete);
        callback();
    }
    FireKill();
}

void Tween::EndKilled() {
    if (!IsActive()) return;
    state_ = State::Killed;
    Ended();
    FireKill();
}

void Tween::FireKill() {
    if (TweenManager* manager = TweenManager::Find()) manager->NoteEnded();
    if (!extras_) return;
    hasUpdate_ = false;
    extras_->onStart = nullptr;
    extras_->onUpdate = nullptr;
    if (extras_->onKill) {
        auto callback = std::move(extras_->onKill);
        callback();
    }
}

}  // namespace tf
