// CollectFeedback: collect bursts of the feedback layer (UiFeedback::Instance()->Collect): many small
// icons spawned one after another at a start point that each fly, arcing sideways, to an end point.
// A double is a currency value (the data turns it into an icon count), an int an explicit count:
//   layer->Collect.Play(250.0, chestRect, coinCounterRect);                 // currency: 25 coins
//   layer->Collect.PlayFromTransform(3, enemy->transform(), counterRect);   // exactly 3 icons
// The start and end are UI rectangles, fixed world points or moving world objects (tracked every
// frame through the camera). onEnd runs once the last icon has landed; onEachObjectMoveEnd as each
// one lands. A count of 0 shows nothing and never calls onEnd.
#pragma once

#include "MorvalenTools/feedbacks/UiCollectData.h"
#include "engine/assets/AssetRef.h"
#include "engine/core/Math.h"
#include "engine/object/Object.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Sprite.h"

#include <functional>
#include <memory>

namespace tf {
class Camera;
class RectTransform;
class Transform;
}  // namespace tf

namespace MorvalenTools::Menus::Feedbacks {

class UiFeedback;

class CollectFeedback {
public:
    using Data = tf::AssetRef<UiCollectData>;
    using OnEnd = std::function<void()>;
    using SpritePtr = std::shared_ptr<tf::Sprite>;

    // How many icons: a currency value (double) or an explicit count (int).
    struct Count {
        Count(double currency) : value(currency), isCurrency(true) {}  // NOLINT: reads as the value it is
        Count(int amount) : value(amount), isCurrency(false) {}        // NOLINT
        double value;
        bool isCurrency;
    };

    explicit CollectFeedback(UiFeedback& layer) : layer_(layer) {}

    void Play(Count count, const tf::RectTransform* fromUi, const tf::RectTransform* toUi, const Data& data = {},
              OnEnd onEnd = nullptr, OnEnd onEachObjectMoveEnd = nullptr, SpritePtr overrideSprite = nullptr);
    void PlayFromWorld(Count count, const tf::Vector3& fromWorldPosition, const tf::RectTransform* toUi,
                       const Data& data = {}, OnEnd onEnd = nullptr, OnEnd onEachObjectMoveEnd = nullptr,
                       SpritePtr overrideSprite = nullptr, tf::Camera* camera = nullptr);
    void PlayToWorld(Count count, const tf::RectTransform* fromUi, const tf::Vector3& toWorldPosition,
                     const Data& data = {}, OnEnd onEnd = nullptr, OnEnd onEachObjectMoveEnd = nullptr,
                     SpritePtr overrideSprite = nullptr, tf::Camera* camera = nullptr);
    void PlayFromTransform(Count count, const tf::Transform* fromWorld, const tf::RectTransform* toUi,
                           const Data& data = {}, OnEnd onEnd = nullptr, OnEnd onEachObjectMoveEnd = nullptr,
                           SpritePtr overrideSprite = nullptr, tf::Camera* camera = nullptr);
    void PlayToTransform(Count count, const tf::RectTransform* fromUi, const tf::Transform* toWorld,
                         const Data& data = {}, OnEnd onEnd = nullptr, OnEnd onEachObjectMoveEnd = nullptr,
                         SpritePtr overrideSprite = nullptr, tf::Camera* camera = nullptr);
    void PlayBetweenTransforms(Count count, const tf::Transform* fromWorld, const tf::Transform* toWorld,
                               const Data& data = {}, OnEnd onEnd = nullptr, OnEnd onEachObjectMoveEnd = nullptr,
                               SpritePtr overrideSprite = nullptr, tf::Camera* camera = nullptr);

    // Whether the pool for the data's template exists; fills it with PrewarmObjectsCount icons.
    bool WasPrewarmed(const Data& data);
    void Prewarm(const Data& data);
    // The icon count for a currency value with this data (or the layer's default).
    int GetObjectsCount(double currency, const Data& data = {});

    // One end of a burst: a UI rectangle, which may be a temporary point tracking a world object.
    struct Point {
        tf::Ref<tf::RectTransform> rect;
        tf::Ref<tf::Transform> track;
        tf::Ref<tf::Camera> camera;
        bool temporary = false;
    };

private:
    std::shared_ptr<UiCollectData> Resolve(const Data& data) const;
    Point Fixed(const tf::RectTransform* rect) const;
    Point AtWorld(const tf::Vector3& world, tf::Camera* camera);
    Point Tracking(const tf::Transform* world, tf::Camera* camera);
    void Start(Count count, Point from, Point to, const Data& data, OnEnd onEnd, OnEnd onEach, SpritePtr sprite);
    static tf::Routine Burst(tf::Ref<UiFeedback> layer, int count, std::shared_ptr<UiCollectData> data, Point from,
                             Point to, OnEnd onEnd, OnEnd onEach, SpritePtr sprite);

    UiFeedback& layer_;
};

}  // namespace MorvalenTools::Menus::Feedbacks
