// TextFeedback: the floating-text facade of the feedback layer, reached as UiFeedback::Instance()->Text.
// A text takes a message or an integer (written in decimal), rises by its data's velocity and fades
// out; it starts from a world point, rides along with a moving world object, or starts from a UI
// rectangle or a viewport point. An empty data uses the layer's default; an empty camera the main one.
//   layer->Text.PlayFromTransform(enemy->transform(), 42);            // the damage rides with the enemy
//   layer->Text.PlayFromViewport({0.5f, 0.7f}, "COMBO!", comboData);
// Every call returns the text component shown (null when nothing could be shown).
#pragma once

#include "MorvalenTools/feedbacks/UiFeedbackData.h"
#include "engine/assets/AssetRef.h"
#include "engine/core/Math.h"
#include "engine/ui/Font.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace tf {
class Camera;
class RectTransform;
class Transform;
}  // namespace tf

namespace MorvalenTools::Menus::Feedbacks {

class UiFeedback;

class TextFeedback {
public:
    using Data = tf::AssetRef<UiFeedbackData>;
    using OnEnd = std::function<void()>;
    using FontPtr = std::shared_ptr<tf::Font>;
    using SheetPtr = std::shared_ptr<tf::SpriteSheet>;

    explicit TextFeedback(UiFeedback& layer) : layer_(layer) {}

    tf::Text* PlayFromWorld(const tf::Vector3& worldPosition, std::string_view message, const Data& data = {},
                            OnEnd onEnd = nullptr, tf::Camera* camera = nullptr);
    tf::Text* PlayFromWorld(const tf::Vector3& worldPosition, int value, const Data& data = {}, OnEnd onEnd = nullptr,
                            tf::Camera* camera = nullptr);
    tf::Text* PlayFromTransform(const tf::Transform* worldTransform, std::string_view message, const Data& data = {},
                                OnEnd onEnd = nullptr, tf::Camera* camera = nullptr, FontPtr overrideFont = nullptr,
                                SheetPtr overrideSpriteAsset = nullptr);
    tf::Text* PlayFromTransform(const tf::Transform* worldTransform, int value, const Data& data = {},
                                OnEnd onEnd = nullptr, tf::Camera* camera = nullptr, FontPtr overrideFont = nullptr,
                                SheetPtr overrideSpriteAsset = nullptr);
    tf::Text* PlayFromRectTransform(const tf::RectTransform* rect, std::string_view message, const Data& data = {},
                                    OnEnd onEnd = nullptr, FontPtr overrideFont = nullptr,
                                    SheetPtr overrideSpriteAsset = nullptr);
    tf::Text* PlayFromRectTransform(const tf::RectTransform* rect, int value, const Data& data = {},
                                    OnEnd onEnd = nullptr, FontPtr overrideFont = nullptr,
                                    SheetPtr overrideSpriteAsset = nullptr);
    tf::Text* PlayFromViewport(const tf::Vector2& viewport, std::string_view message, const Data& data = {},
                               OnEnd onEnd = nullptr, FontPtr overrideFont = nullptr,
                               SheetPtr overrideSpriteAsset = nullptr);
    tf::Text* PlayFromViewport(const tf::Vector2& viewport, int value, const Data& data = {}, OnEnd onEnd = nullptr,
                               FontPtr overrideFont = nullptr, SheetPtr overrideSpriteAsset = nullptr);

private:
    struct Start;
    tf::Text* Play(const Start& start, std::string_view message, const Data& data, OnEnd onEnd, FontPtr font,
                   SheetPtr sheet);
    UiFeedback& layer_;
};

}  // namespace MorvalenTools::Menus::Feedbacks
