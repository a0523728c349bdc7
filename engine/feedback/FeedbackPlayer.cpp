/*
 * Plays a list of effects as one, each active effect either at once or after its delay. Both
 * routes end in Fire, which emits particles or starts a punch tween. Two lists of tween handles
 * carry the state between calls, pending_ for delays and punches_ for punches, and StopFeedbacks
 * and IsPlaying work from them.
 */
#include "engine/feedback/FeedbackPlayer.h"

#include "engine/object/Transform.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"

#include <cmath>

namespace tf {

TF_REGISTER_TYPE(FeedbackPlayer, "FeedbackPlayer");

void FeedbackPlayer::PlayFeedbacks() { PlayFeedbacks(transform()->position(), 1.f); }

void FeedbackPlayer::PlayFeedbacks(const Vector3& position, float intensity) {
    ++playCount_;
    transform()->SetPosition(position);
    // Keeps one slot per effect, because Fire stores a punch under its effect's index.
    punches_.resize(effects.size());
    std::erase_if(pending_, [](const TweenHandle& h) { return !h.IsActive(); });
    for (std::size_t i = 0; i < effects.size(); ++i) {
        const FeedbackEffect& effect = effects[i];
        if (!effect.active) continue;
        if (effect.delay <= 0) {
            Fire(i, position, intensity);
            continue;
        }
        // The place and intensity are those of this play, whatever the player does meanwhile.
        Ref<FeedbackPlayer> self(this);
        // The tween animates nothing: it is a timer whose completion fires the effect. The
        // callback keeps an index and looks the player up again, since the player may be gone or
        // the list shorter by then.
        pending_.push_back(Tweens::Value(0.f, 1.f, effect.delay, [](float) {})
                          ->SetUpdate(unscaledTime)
                          ->SetTarget(this)
                          ->OnComplete([self, i, position, intensity] {
                              if (FeedbackPlayer* p = self.get(); p && i < p->effects.size()) p->Fire(i, position, intensity);
                          }));
    }
}

Tween* FeedbackPlayer::MakePunch(const FeedbackEffect& effect, Transform& target, const Vector3& amount) {
    switch (effect.kind) {
        case FeedbackKind::ScalePunch:
            return Tweens::PunchScale(&target, amount, effect.duration, effect.vibrato, effect.elasticity);
        case FeedbackKind::PositionPunch:
            return Tweens::PunchPosition(&target, amount, effect.duration, effect.vibrato, effect.elasticity);
        case FeedbackKind::RotationPunch:
            return Tweens::PunchRotation(&target, amount, effect.duration, effect.vibrato, effect.elasticity);
        case FeedbackKind::ParticleBurst:
            break;
    }
    return nullptr;
}

void FeedbackPlayer::Fire(std::size_t index, const Vector3& position, float intensity) {
    const FeedbackEffect& effect = effects[index];
    if (effect.kind == FeedbackKind::ParticleBurst) {
        ParticleSystem* ps = effect.particles.get();
        if (!ps) return;
        // The player moves by the offset just for the emission, then returns so that later effects
        // start from the played position.
        transform()->SetPosition(position + effect.offset);
        // Rounded to the nearest whole particle: count 20 at intensity 0.33 gives 6.6, so 7, while
        // intensity 0.02 gives 0.4, so none.
        const int count = static_cast<int>(std::lround(static_cast<float>(effect.count) * intensity));
        if (count > 0) ps->Emit(count);
        transform()->SetPosition(position);
        return;
    }
    Transform* target = effect.target ? effect.target.get() : transform();
    if (!target) return;
    // A delayed effect can fire after the list has grown, when its index may lie past the slots
    // made by the play.
    if (punches_.size() < effects.size()) punches_.resize(effects.size());
    punches_[index].Kill(true);  // back to rest before punching again
    if (Tween* punch = MakePunch(effect, *target, effect.punch * intensity)) {
        punch->SetUpdate(unscaledTime);
        punches_[index] = punch;
    }
}

void FeedbackPlayer::StopFeedbacks() {
    for (TweenHandle& h : pending_) h.Kill();  // dropped, never fired
    pending_.clear();
    for (TweenHandle& h : punches_) h.Kill(true);  // back to rest

    for (const FeedbackEffect& effect : effects)
        if (effect.kind == FeedbackKind::ParticleBurst)
            if (ParticleSystem* ps = effect.particles.get()) ps->Stop(ParticleSystemStopBehavior::StopEmitting);
}

bool FeedbackPlayer::IsPlaying() const {
    for (const TweenHandle& h : pending_)
        if (h.IsActive()) return true;
    for (const TweenHandle& h : punches_)
        if (h.IsActive()) return true;
    // Counts every live particle of the system, including those that something other than this
    // player emitted.
    for (const FeedbackEffect& effect : effects)
        if (effect.kind == FeedbackKind::ParticleBurst)
            if (ParticleSystem* ps = effect.particles.get(); ps && ps->particleCount() > 0) return true;
    return false;
}

// The delay callback does not check whether the player is enabled, so pending effects have to be
// dropped here.
void FeedbackPlayer::OnDisable() { StopFeedbacks(); }

}  // namespace tf
