/*
 * Shows one icon through the layer's StartFeedback, from either a fixed point or a followed
 * transform. The three fixed variants have the layer convert their position first and so pass Play
 * no camera; the transform variant hands transform and camera on. All four end in Play, which
 * swaps in the optional sprite and returns the image.
 */
#include "MorvalenTools/feedbacks/SpriteFeedback.h"

#include "MorvalenTools/feedbacks/UiFeedback.h"
#include "MorvalenTools/feedbacks/UiFeedbackObject.h"

namespace MorvalenTools::Menus::Feedbacks {

tf::Image* SpriteFeedback::Play(bool following, const tf::Vector2& point, const tf::Transform* follow,
                                tf::Camera* camera, SpritePtr sprite, const Data& data, OnEnd onEnd) {
    UiFeedback::Source source;
    source.point = point;
    source.following = following;
    source.follow = const_cast<tf::Transform*>(follow);
    source.camera = camera;
    tf::Image* shown = nullptr;
    // The lambda captures locals by reference and fills shown, so it has to run inside
    // StartFeedback. If it does not run, or the object has no image, the result is null.
    layer_.StartFeedback(data, layer_._defaultImageFeedback, source, std::move(onEnd), [&](UiFeedbackObject& o) {
        shown = o.image();
        if (shown && sprite) shown->SetSprite(std::move(sprite));
    });
    return shown;
}

tf::Image* SpriteFeedback::PlayFromWorld(const tf::Vector3& worldPosition, SpritePtr overrideSprite, const Data& data,
                                         OnEnd onEnd, tf::Camera* camera) {
    return Play(false, layer_.GetPosition(camera, worldPosition), nullptr, nullptr, std::move(overrideSprite), data,
                std::move(onEnd));
}

tf::Image* SpriteFeedback::PlayFromTransform(const tf::Transform* worldTransform, SpritePtr overrideSprite,
                                             const Data& data, OnEnd onEnd, tf::Camera* camera) {
    // Checked before Play, so a null transform starts nothing and onEnd is dropped uncalled.
    if (!worldTransform) return nullptr;
    return Play(true, {0, 0}, worldTransform, camera, std::move(overrideSprite), data, std::move(onEnd));
}

tf::Image* SpriteFeedback::PlayFromRectTransform(const tf::RectTransform* rect, SpritePtr overrideSprite,
                                                 const Data& data, OnEnd onEnd) {
    return Play(false, layer_.GetPositionFromRectTransform(rect), nullptr, nullptr, std::move(overrideSprite), data,
                std::move(onEnd));
}

tf::Image* SpriteFeedback::PlayFromViewport(const tf::Vector2& viewport, SpritePtr overrideSprite, const Data& data,
                                            OnEnd onEnd) {
    return Play(false, layer_.GetPositionFromViewport(viewport), nullptr, nullptr, std::move(overrideSprite), data,
                std::move(onEnd));
}

}  // namespace MorvalenTools::Menus::Feedbacks
