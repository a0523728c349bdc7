// FeedbackPlayer: the feedback-effects player the game's effects use (a platform package to the game,
// kept in the engine because it stands only on render and tween): a configured list of effects played
// as one — a particle burst, a punch of a transform's scale, position or rotation — at a position with
// an intensity, and stoppable.
//   fusion->transform()->SetLocalScale({16, 16, 0});       // effects follow the player's transform
//   fusion->PlayFeedbacks(seamPosition, 1.f);               // moves the player there, plays every effect
//   complete->StopFeedbacks();
// Intensity scales the burst counts and punch amplitudes. Effects run on real time by default, so
// they keep playing while the game is slowed. A burst emits where the player stands when the burst
// fires: with a world-space particle system, plays at different places in one frame each leave their
// own particles. A punch that is still running when its effect plays again is completed first, so a
// target always comes back to its rest pose.
#pragma once

#include "engine/core/Math.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Object.h"
#include "engine/object/Transform.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tween.h"

#include <vector>

namespace tf {

enum class FeedbackKind { ParticleBurst = 0, ScalePunch = 1, PositionPunch = 2, RotationPunch = 3 };

struct FeedbackEffect {
    FeedbackKind kind = FeedbackKind::ParticleBurst;
    bool active = true;
    float delay = 0;  // seconds after the play
    // ParticleBurst: the system that emits (its settings give the look); count x intensity particles,
    // emitted at the played position moved by `offset` (world units: in front of a surface, say).
    Ref<ParticleSystem> particles;
    int count = 20;
    Vector3 offset{0};
    // Punches: the transform punched (empty: the player's own); punch x intensity, in local units or
    // Euler degrees; see Tweens::Punch for vibrato and elasticity.
    Ref<Transform> target;
    Vector3 punch{0.25f};
    float duration = 0.3f;
    int vibrato = 10;
    float elasticity = 1;

    template <class V>
    void Fields(V& v) {
        v("kind", kind); v("active", active); v("delay", delay); v("particles", particles); v("count", count);
        v("offset", offset);
        v("target", target); v("punch", punch); v("duration", duration); v("vibrato", vibrato);
        v("elasticity", elasticity);
    }
};

class FeedbackPlayer final : public Behaviour {
public:
    std::vector<FeedbackEffect> effects;
    // Real time (the default) keeps feedbacks running at any time scale.
    bool unscaledTime = true;

    // Plays every active effect where the player stands, with intensity 1.
    void PlayFeedbacks();
    // Moves the player to `position` (world) and plays every active effect there.
    void PlayFeedbacks(const Vector3& position, float intensity = 1.f);
    // Stops what is playing: pending effects are dropped, punches return to rest, bursts stop emitting
    // (particles already out live their lives).
    void StopFeedbacks();
    // Something started by a play is still running (a pending effect, a punch, live particles).
    bool IsPlaying() const;
    int playCount() const { return playCount_; }

    template <class V>
    void Fields(V& v) {
        v("effects", effects);
        v("unscaledTime", unscaledTime);
    }
    TF_VISIT_FIELDS

    void OnDisable() override;

private:
    void Fire(std::size_t index, const Vector3& position, float intensity);
    Tween* MakePunch(const FeedbackEffect& effect, Transform& target, const Vector3& amount);

    std::vector<TweenHandle> punches_;  // per effect: its latest punch
    std::vector<TweenHandle> pending_;  // delayed effects not yet fired
    int playCount_ = 0;
};

}  // namespace tf
