// UiCollectData: one collect burst as data — the icon template, how many icons for how much currency,
// how long they take to appear and to fly, and the sideways arc of each flight.
//   {"$type": "UiCollectData", "_prefab": "Prefabs/Feedbacks/CollectCoin", "_spawnDuration": 0.5,
//    "_currencyAmount": [10, 1000], "_collectObjectsAmount": [10, 100], "_duration": 0.5}
// The shift bounds are fractions of the layer's smaller side; each Roll draws a new value.
#pragma once

#include "engine/assets/Asset.h"
#include "engine/assets/AssetRef.h"
#include "engine/assets/Prefab.h"
#include "engine/core/AnimationCurve.h"
#include "engine/core/Math.h"

namespace MorvalenTools::Menus::Feedbacks {

class UiCollectData final : public tf::Asset {
public:
    float _initialDelay = 0;
    tf::AssetRef<tf::Prefab> _prefab;
    int _prewarmObjectsCount = 0;
    float _spawnDuration = 0.5f;
    tf::Vector2 _currencyAmount{10, 1000};
    tf::Vector2Int _collectObjectsAmount{10, 100};
    float _duration = 0.5f;
    tf::AnimationCurve _moveCurve = tf::AnimationCurve::EaseInOut(0, 0, 1, 1);
    tf::Vector2 _horizontalShiftBounds{-1, 1};
    tf::AnimationCurve _horizontalShiftCurve{{0, 0}, {0.5f, 1}, {1, 0}};
    tf::Vector2 _verticalShiftBounds{-1, 1};
    tf::AnimationCurve _verticalShiftCurve{{0, 0}, {0.5f, 1}, {1, 0}};

    template <class V> void Fields(V& v) {
        v("_initialDelay", _initialDelay); v("_prefab", _prefab); v("_prewarmObjectsCount", _prewarmObjectsCount);
        v("_spawnDuration", _spawnDuration); v("_currencyAmount", _currencyAmount);
        v("_collectObjectsAmount", _collectObjectsAmount); v("_duration", _duration); v("_moveCurve", _moveCurve);
        v("_horizontalShiftBounds", _horizontalShiftBounds); v("_horizontalShiftCurve", _horizontalShiftCurve);
        v("_verticalShiftBounds", _verticalShiftBounds); v("_verticalShiftCurve", _verticalShiftCurve);
    }
    TF_VISIT_FIELDS

    float InitialDelay() const { return _initialDelay; }
    tf::Prefab* Prefab() const { return _prefab.get(); }
    int PrewarmObjectsCount() const { return _prewarmObjectsCount; }
    float SpawnDuration() const { return _spawnDuration; }
    float Duration() const { return _duration; }
    const tf::AnimationCurve& MoveCurve() const { return _moveCurve; }
    const tf::AnimationCurve& HorizontalShiftCurve() const { return _horizontalShiftCurve; }
    const tf::AnimationCurve& VerticalShiftCurve() const { return _verticalShiftCurve; }
    float TotalDuration() const { return _initialDelay + _spawnDuration + _duration; }
    float RollHorizontalShift() const;
    float RollVerticalShift() const;

    // How many icons a currency value earns: the currency's place in its range, mapped onto the icon
    // range and rounded half to even.
    int GetObjectsCount(double currency) const;
};

}  // namespace MorvalenTools::Menus::Feedbacks
