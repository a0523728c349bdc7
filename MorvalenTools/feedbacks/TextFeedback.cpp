/*
 * Builds a start for one floating text and passes it to the layer's StartFeedback. World,
 * rectangle and viewport positions are converted to a layer point at once; a transform is stored
 * with its camera for riding. Each integer overload formats its value and calls the message
 * overload, which goes through Play, the one place that sets font, sprite sheet and text.
 */
#include "MorvalenTools/feedbacks/TextFeedback.h"

#include "MorvalenTools/feedbacks/UiFeedback.h"
#include "MorvalenTools/feedbacks/UiFeedbackObject.h"

#include <fmt/format.h>

namespace MorvalenTools::Menus::Feedbacks {

// Wraps the layer's Source so that the header can declare Play with a forward declaration, without
// including UiFeedback.h.
struct TextFeedback::Start {
    UiFeedback::Source source;
};

namespace {
UiFeedback::Source Fixed(const tf::Vector2& point) {
    UiFeedback::Source s;
    s.point = point;
    return s;
}
// The const is dropped because Source holds a non-const transform; following marks the transform,
// not the point, as the start.
UiFeedback::Source Riding(const tf::Transform* follow, tf::Camera* camera) {
    UiFeedback::Source s;
    s.follow = const_cast<tf::Transform*>(follow);
    s.camera = camera;
    s.following = true;
    return s;
}
}  // namespace

tf::Text* TextFeedback::Play(const Start& start, std::string_view message, const Data& data, OnEnd onEnd,
                             FontPtr font, SheetPtr sheet) {
    tf::Text* shown = nullptr;
    // Has to run during StartFeedback, because it captures locals by reference. It moves font and
    // sheet out, so it can serve one object only.
    layer_.StartFeedback(data, layer_._defaultTextFeedback, start.source, std::move(onEnd), [&](UiFeedbackObject& o) {
        shown = o.text();
        if (!shown) return;
        if (font) shown->SetFont(std::move(font));
        // A null font or sheet leaves what the object has. The sheet is assigned as a plain field,
        // so the vertices are marked dirty by hand.
        if (sheet) {
            shown->spriteSheet = tf::AssetRef<tf::SpriteSheet>(std::move(sheet));
            shown->SetVerticesDirty();
        }
        shown->SetText(message);
    });
    return shown;
}

tf::Text* TextFeedback::PlayFromWorld(const tf::Vector3& worldPosition, std::string_view message, const Data& data,
                                      OnEnd onEnd, tf::Camera* camera) {
    return Play({Fixed(layer_.GetPosition(camera, worldPosition))}, message, data, std::move(onEnd), nullptr, nullptr);
}
// The value becomes decimal text, so 42 shows as "42" and -5 as "-5". The temporary string lives
// until the inner call returns, long enough for the view passed down.
tf::Text* TextFeedback::PlayFromWorld(const tf::Vector3& worldPosition, int value, const Data& data, OnEnd onEnd,
                                      tf::Camera* camera) {
    return PlayFromWorld(worldPosition, fmt::format("{}", value), data, std::move(onEnd), camera);
}

tf::Text* TextFeedback::PlayFromTransform(const tf::Transform* worldTransform, std::string_view message,
                                          const Data& data, OnEnd onEnd, tf::Camera* camera, FontPtr overrideFont,
                                          SheetPtr overrideSpriteAsset) {
    // Stops before Play: nothing is shown and onEnd is not called.
    if (!worldTransform) return nullptr;
    return Play({Riding(worldTransform, camera)}, message, data, std::move(onEnd), std::move(overrideFont),
                std::move(overrideSpriteAsset));
}
tf::Text* TextFeedback::PlayFromTransform(const tf::Transform* worldTransform, int value, const Data& data,
                                          OnEnd onEnd, tf::Camera* camera, FontPtr overrideFont,
                                          SheetPtr overrideSpriteAsset) {
    return PlayFromTransform(worldTransform, fmt::format("{}", value), data, std::move(onEnd), camera,
                             std::move(overrideFont), std::move(overrideSpriteAsset));
}

// The rectangle's position is read once, so moving it later does not move the start point.
tf::Text* TextFeedback::PlayFromRectTransform(const tf::RectTransform* rect, std::string_view message,
                                              const Data& data, OnEnd onEnd, FontPtr overrideFont,
                                              SheetPtr overrideSpriteAsset) {
    return Play({Fixed(layer_.GetPositionFromRectTransform(rect))}, message, data, std::move(onEnd),
                std::move(overrideFont), std::move(overrideSpriteAsset));
}
tf::Text* TextFeedback::PlayFromRectTransform(const tf::RectTransform* rect, int value, const Data& data, OnEnd onEnd,
                                              FontPtr overrideFont, SheetPtr overrideSpriteAsset) {
    return PlayFromRectTransform(rect, fmt::format("{}", value), data, std::move(onEnd), std::move(overrideFont),
                                 std::move(overrideSpriteAsset));
}

tf::Text* TextFeedback::PlayFromViewport(const tf::Vector2& viewport, std::string_view message, const Data& data,
                                         OnEnd onEnd, FontPtr overrideFont, SheetPtr overrideSpriteAsset) {
    return Play({Fixed(layer_.GetPositionFromViewport(viewport))}, message, data, std::move(onEnd),
                std::move(overrideFont), std::move(overrideSpriteAsset));
}
tf::Text* TextFeedback::PlayFromViewport(const tf::Vector2& viewport, int value, const Data& data, OnEnd onEnd,
                                         FontPtr overrideFont, SheetPtr overrideSpriteAsset) {
    return PlayFromViewport(viewport, fmt::format("{}", value), data, std::move(onEnd), std::move(overrideFont),
                            std::move(overrideSpriteAsset));
}

}  // namespace MorvalenTools::Menus::Feedbacks
