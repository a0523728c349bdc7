/*
 * Turns every Play call into two Points and hands them to Start, which settles the icon count and
 * hosts a Burst routine on the layer. Burst spawns the icons one by one through SpawnIcon, waits
 * out the last flight, returns borrowed placeholders and calls onEnd. World points and moving
 * objects are stood in for by placeholder rectangles taken from the layer, so the flight code
 * deals with rectangles alone. Pool, templates and default data belong to the layer, which may go
 * away in mid-burst; the routine therefore checks it again after waiting.
 */
#include "MorvalenTools/feedbacks/CollectFeedback.h"

#include "MorvalenTools/feedbacks/UiCollectObject.h"
#include "MorvalenTools/feedbacks/UiFeedback.h"
#include "MorvalenTools/menus/utils/UiPool.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/object/GameObject.h"

#include <algorithm>
#include <cmath>

namespace MorvalenTools::Menus::Feedbacks {

// Data that is set wins even if its asset comes back null; the layer's default serves only unset
// data. The result can be null, so callers test it.
std::shared_ptr<UiCollectData> CollectFeedback::Resolve(const Data& data) const {
    return data ? data.asset() : layer_._defautCollectData.asset();
}

int CollectFeedback::GetObjectsCount(double currency, const Data& data) {
    std::shared_ptr<UiCollectData> d = Resolve(data);
    return d ? d->GetObjectsCount(currency) : 0;
}

// Looks the pool up by the same template that Prewarm and SpawnIcon use. Missing data, pool or
// template all give false.
bool CollectFeedback::WasPrewarmed(const Data& data) {
    std::shared_ptr<UiCollectData> d = Resolve(data);
    if (!d || !layer_.pool()) return false;
    tf::GameObject* icon = layer_.TemplateOf(d->_prefab);
    return icon && layer_.pool()->PoolExists(icon);
}

void CollectFeedback::Prewarm(const Data& data) {
    std::shared_ptr<UiCollectData> d = Resolve(data);
    if (!d || d->PrewarmObjectsCount() <= 0 || !layer_.pool()) return;
    layer_.pool()->PrewarmPool(layer_.TemplateOf(d->_prefab), d->PrewarmObjectsCount());
}

// The const is dropped because Point holds a non-const reference. temporary stays false, so the
// caller's own rectangle is never handed to the layer as a placeholder.
CollectFeedback::Point CollectFeedback::Fixed(const tf::RectTransform* rect) const {
    Point p;
    p.rect = const_cast<tf::RectTransform*>(rect);
    return p;
}

// Converts the world point once, at call time, so later camera movement does not shift this end.
// The placeholder is borrowed: Start gives it back if nothing flies, otherwise Burst does at its
// end.
CollectFeedback::Point CollectFeedback::AtWorld(const tf::Vector3& world, tf::Camera* camera) {
    Point p;
    p.rect = layer_.TakePlaceholder(layer_.GetPosition(camera, world));
    p.temporary = true;
    return p;
}

// A null object gives a placeholder at zero that stays put, since Retrack skips a point without a
// track.
CollectFeedback::Point CollectFeedback::Tracking(const tf::Transform* world, tf::Camera* camera) {
    Point p;
    p.track = const_cast<tf::Transform*>(world);
    p.camera = camera;
    p.rect = layer_.TakePlaceholder(world ? layer_.GetPosition(camera, world->position()) : tf::Vector2(0));
    p.temporary = true;
    return p;
}

void CollectFeedback::Start(Count count, Point from, Point to, const Data& data, OnEnd onEnd, OnEnd onEach,
                            SpritePtr sprite) {
    std::shared_ptr<UiCollectData> d = Resolve(data);
    // An explicit count passes through the double unchanged, so 3 is stored as 3.0 and comes back
    // as 3; a currency value is converted by the data.
    const int icons = count.isCurrency ? (d ? d->GetObjectsCount(count.value) : 0) : static_cast<int>(count.value);
    layer_.transform()->SetAsLastSibling();
    if (icons <= 0 || !d) {
        // Nothing flies: the temporary points go straight back.
        if (!d && icons > 0) tf::Log::Error("[UiFeedback] No collect data to play!");
        // No routine will run to release them, and neither callback is called on this path.
        if (from.temporary) layer_.ReturnPlaceholder(from.rect.get());
        if (to.temporary) layer_.ReturnPlaceholder(to.rect.get());
        return;
    }
    // Callbacks, data and points are moved in, because the routine outlives this call and its
    // arguments.
    UiFeedback::Host(Burst(&layer_, icons, std::move(d), std::move(from), std::move(to), std::move(onEnd),
                           std::move(onEach), std::move(sprite)));
}

namespace {

// Moves the placeholder to where the tracked object is now. Fixed ends have no track and are left
// alone.
void Retrack(UiFeedback& layer, const CollectFeedback::Point& p) {
    if (p.track && p.rect) p.rect->SetAnchoredPosition(layer.GetPosition(p.camera.get(), p.track->position()));
}

void SpawnIcon(UiFeedback& layer, const std::shared_ptr<UiCollectData>& data, const CollectFeedback::Point& from,
               const CollectFeedback::Point& to, const std::function<void()>& onEach,
               const std::shared_ptr<tf::Sprite>& sprite) {
    Utils::UiPool* pool = layer.pool();
    tf::GameObject* prefab = layer.TemplateOf(data->_prefab);
    layer.MakeRoom(prefab);
    tf::GameObject* go = pool ? pool->Create(prefab, layer.transform()) : nullptr;
    UiCollectObject* icon = go ? go->GetComponent<UiCollectObject>() : nullptr;
    if (!icon) {
        tf::Log::Error("[UiFeedback] The collect template carries no UiCollectObject!");
        // A non-null go implies a pool, so no separate check is needed. This icon is lost, but the
        // burst goes on with the next.
        if (go) pool->Remove(go);
        return;
    }
    if (sprite) {
        if (tf::Image* image = icon->image())
            image->SetSprite(sprite);
        else
            tf::Log::Error("Unable to find an Image component on UiCollectObject named " + go->name() + "!");
    }
    tf::RectTransform* rt = icon->rectTransform();
    // Pinning both anchors to one point makes the position set next independent of the anchors the
    // template came with.
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetAnchoredPosition(layer.GetPositionFromRectTransform(from.rect.get()));
    icon->MoveEnd = onEach;
    // Counted before it flies, so a flight that ends at once still removes what it added.
    layer.AddObject(go);
    // The landing callback holds a Ref instead of the plain reference, as the layer may be
    // destroyed while the icon flies.
    tf::Ref<UiFeedback> layerRef(&layer);
    icon->MoveTo(to.rect.get(), data, [layerRef](UiCollectObject* landed) {
        // Drops this burst's callback, with all it captured, before the icon is handed back.
        landed->MoveEnd = nullptr;
        if (UiFeedback* l = layerRef.get()) l->ReturnMovingObject(landed->gameObject());
    }, layer.rectVector());
}

}  // namespace

tf::Routine CollectFeedback::Burst(tf::Ref<UiFeedback> layer, int count, std::shared_ptr<UiCollectData> data,
                                   Point from, Point to, OnEnd onEnd, OnEnd onEach, SpritePtr sprite) {
    if (data->InitialDelay() > 0) co_await tf::Wait::RealSeconds(data->InitialDelay());
    // Start lets only positive counts through, so the divisor is never 0. With 0.5 s and 10 icons
    // the gap is 0.05 s, and as a gap also follows the last icon, the loop takes about the full
    // 0.5 s. A duration of 0 gives one icon per frame.
    const float spacing = data->SpawnDuration() / static_cast<float>(count);
    for (int i = 0; i < count; ++i) {
        // With the layer gone there is nothing to spawn into or return placeholders to, so the
        // burst ends without onEnd.
        if (!layer) co_return;
        // Both ends are refreshed before each spawn, so an icon leaves from where a tracked object
        // is now, not where it was at the call.
        Retrack(*layer, from);
        Retrack(*layer, to);
        SpawnIcon(*layer, data, from, to, onEach, sprite);
        if (spacing > 0)
            co_await tf::Wait::RealSeconds(spacing);
        else
            co_await tf::Wait::NextFrame();
    }
    if (from.track || to.track) {
        // The last icons are still chasing their moving ends.
        const double until = tf::Time::unscaledTimeAsDouble() + data->Duration();
        while (tf::Time::unscaledTimeAsDouble() < until) {
            if (!layer) co_return;
            Retrack(*layer, from);
            Retrack(*layer, to);
            co_await tf::Wait::NextFrame();
        }
    } else {
        co_await tf::Wait::RealSeconds(data->Duration());
    }
    if (!layer) co_return;
    // Returned only now, since icons in flight still use to.rect as their target.
    if (from.temporary) layer->ReturnPlaceholder(from.rect.get());
    if (to.temporary) layer->ReturnPlaceholder(to.rect.get());
    // Comes last, so a callback that starts another burst finds the placeholders already returned.
    if (onEnd) onEnd();
}

void CollectFeedback::Play(Count count, const tf::RectTransform* fromUi, const tf::RectTransform* toUi,
                           const Data& data, OnEnd onEnd, OnEnd onEachObjectMoveEnd, SpritePtr overrideSprite) {
    Start(count, Fixed(fromUi), Fixed(toUi), data, std::move(onEnd), std::move(onEachObjectMoveEnd),
          std::move(overrideSprite));
}

void CollectFeedback::PlayFromWorld(Count count, const tf::Vector3& fromWorldPosition, const tf::RectTransform* toUi,
                                    const Data& data, OnEnd onEnd, OnEnd onEachObjectMoveEnd,
                                    SpritePtr overrideSprite, tf::Camera* camera) {
    Start(count, AtWorld(fromWorldPosition, camera), Fixed(toUi), data, std::move(onEnd),
          std::move(onEachObjectMoveEnd), std::move(overrideSprite));
}

void CollectFeedback::PlayToWorld(Count count, const tf::RectTransform* fromUi, const tf::Vector3& toWorldPosition,
                                  const Data& data, OnEnd onEnd, OnEnd onEachObjectMoveEnd, SpritePtr overrideSprite,
                                  tf::Camera* camera) {
    Start(count, Fixed(fromUi), AtWorld(toWorldPosition, camera), data, std::move(onEnd),
          std::move(onEachObjectMoveEnd), std::move(overrideSprite));
}

void CollectFeedback::PlayFromTransform(Count count, const tf::Transform* fromWorld, const tf::RectTransform* toUi,
                                        const Data& data, OnEnd onEnd, OnEnd onEachObjectMoveEnd,
                                        SpritePtr overrideSprite, tf::Camera* camera) {
    Start(count, Tracking(fromWorld, camera), Fixed(toUi), data, std::move(onEnd), std::move(onEachObjectMoveEnd),
          std::move(overrideSprite));
}

// The end stays tied to the object until the last flight time is over, not just while icons are
// being spawned.
void CollectFeedback::PlayToTransform(Count count, const tf::RectTransform* fromUi, const tf::Transform* toWorld,
                                      const Data& data, OnEnd onEnd, OnEnd onEachObjectMoveEnd,
                                      SpritePtr overrideSprite, tf::Camera* camera) {
    Start(count, Fixed(fromUi), Tracking(toWorld, camera), data, std::move(onEnd), std::move(onEachObjectMoveEnd),
          std::move(overrideSprite));
}

// Takes two placeholders, one per end, even if both transforms are the same object; Burst moves
// and returns each separately.
void CollectFeedback::PlayBetweenTransforms(Count count, const tf::Transform* fromWorld, const tf::Transform* toWorld,
                                            const Data& data, OnEnd onEnd, OnEnd onEachObjectMoveEnd,
                                            SpritePtr overrideSprite, tf::Camera* camera) {
    Start(count, Tracking(fromWorld, camera), Tracking(toWorld, camera), data, std::move(onEnd),
          std::move(onEachObjectMoveEnd), std::move(overrideSprite));
}

}  // namespace MorvalenTools::Menus::Feedbacks
