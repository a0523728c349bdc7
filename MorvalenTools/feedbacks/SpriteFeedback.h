// SpriteFeedback: the floating-icon facade of the feedback layer (UiFeedback::Instance()->Sprite): the
// same four sources as texts, with an optional sprite over the template's own.
//   layer->Sprite.PlayFromWorld(chest->transform()->position(), gemSprite);
// Every call returns the icon's image (null when the template has none or nothing could be shown).
#pragma once

#include "MorvalenTools/feedbacks/UiFeedbackData.h"
#include "engine/assets/AssetRef.h"
#include "engine/core/Math.h"
#include "engine/ui/Image.h"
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

class SpriteFeedback {
public:
    using Data = tf::AssetRef<UiFeedbackData>;
    using OnEnd = std::function<void()>;
    using SpritePtr = std::shared_ptr<tf::Sprite>;

    explicit SpriteFeedback(UiFeedback& layer) : layer_(layer) {}

    tf::Image* PlayFromWorld(const tf::Vector3& worldPosition, SpritePtr overrideSprite = nullptr, const Data& data = {},
                             OnEnd onEnd = nullptr, tf::Camera* camera = nullptr);
    tf::Image* PlayFromTransform(const tf::Transform* worldTransform, SpritePtr overrideSprite = nullptr,
                                 const Data& data = {}, OnEnd onEnd = nullptr, tf::Camera* camera = nullptr);
    tf::Image* PlayFromRectTransform(const tf::RectTransform* rect, SpritePtr overrideSprite = nullptr,
                                     const Data& data = {}, OnEnd onEnd = nullptr);
    tf::Image* PlayFromViewport(const tf::Vector2& viewport, SpritePtr overrideSprite = nullptr, const Data& data = {},
                                OnEnd onEnd = nullptr);

private:
    tf::Image* Play(bool following, const tf::Vector2& point, const tf::Transform* follow, tf::Camera* camera,
                    SpritePtr sprite, const Data& data, OnEnd onEnd);
    UiFeedback& layer_;
};

}  // namespace MorvalenTools::Menus::Feedbacks
