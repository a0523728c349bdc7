// UiFeedbackData: one floating text or icon as data — its template, how it drifts (canvas units per
// second), along which progress curve, for how long, and how long it fades out at the end.
//   {"$type": "UiFeedbackData", "Prefab": "Prefabs/Feedbacks/FloatingText", "Velocity": [0, 260],
//    "Duration": 0.9, "FadeOutDuration": 0.3}
// The default two-key curve counts as no curve: the feedback then moves linearly.
#pragma once

#include "engine/assets/Asset.h"
#include "engine/assets/AssetRef.h"
#include "engine/assets/Prefab.h"
#include "engine/core/AnimationCurve.h"
#include "engine/core/Math.h"

namespace MorvalenTools::Menus::Feedbacks {

class UiFeedbackData final : public tf::Asset {
public:
    tf::AssetRef<tf::Prefab> Prefab;
    tf::Vector2 Velocity{0, 0};
    tf::AnimationCurve MoveCurve = tf::AnimationCurve::EaseInOut(0, 0, 1, 1);
    float Duration = 1;
    float FadeOutDuration = 0;

    template <class V> void Fields(V& v) {
        v("Prefab", Prefab); v("Velocity", Velocity); v("MoveCurve", MoveCurve); v("Duration", Duration);
        v("FadeOutDuration", FadeOutDuration);
    }
    TF_VISIT_FIELDS

    bool HasPrefab() const { return static_cast<bool>(Prefab); }
    bool HasVelocity() const { return Velocity != tf::Vector2(0, 0); }
    bool HasMoveCurve() const { return MoveCurve.length() > 2; }
    bool HasFadeOut() const { return FadeOutDuration > 0; }
};

}  // namespace MorvalenTools::Menus::Feedbacks
