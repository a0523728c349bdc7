/*
 * Keeps a value within its limits, mirrors it into the anchors of the fill and handle, and turns a
 * finger position into a value. Down and drag both project the finger onto the rectangle's bottom
 * edge and end in SetValue, so listeners hear of it only when the clamped value differs.
 */
#include "engine/ui/Slider.h"

#include "engine/object/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"

#include <algorithm>
#include <cmath>

namespace tf {

TF_REGISTER_TYPE(Slider, "Slider");

float Slider::Clamp(float v) const {
    // std::clamp needs lo <= hi, so limits given in reverse are sorted first.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

float Slider::normalizedValue() const {
    // Equal limits would divide by zero and count as 0.
    return maxValue == minValue ? 0.f : std::clamp((value_ - minValue) / (maxValue - minValue), 0.f, 1.f);
}

void Slider::SetValueWithoutNotify(float v) {
    value_ = Clamp(v);
    UpdateVisuals();
}

void Slider::SetValue(float v) {
    v = Clamp(v);
    if (v == value_) return;
    value_ = v;
    UpdateVisuals();
    onValueChanged.Invoke(value_);
}

void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    if (RectTransform* fill = fillRect.get()) fill->SetAnchors({0, fill->anchorMin().y}, {t, fill->anchorMax().y});
    if (RectTransform* handle = handleRect.get()) handle->SetAnchors({t, handle->anchorMin().y}, {t, handle->anchorMax().y});
}

void Slider::SetFromPointer(const Vector2& screen) {
    if (!interactable || !CanvasGroup::EffectOn(gameObject()).interactable) return;
    RectTransform* rt = RectTransform::Of(gameObject());
    if (!rt) return;
    auto c = rt->GetWorldCorners();
    Vector2 a(c[0]), b(c[3]);  // the bottom edge, left to right
    for (GameObject* g = gameObject(); g; g = g->parent())
        if (auto* canvas = g->GetComponent<Canvas>(); canvas && canvas->isRootCanvas()) {
            // With a camera the corners are projected to the screen; otherwise the world corners
            // serve as screen positions.
            if (Camera* cam = canvas->renderMode() == RenderMode::ScreenSpaceOverlay ? nullptr : canvas->renderCamera()) {
                a = Vector2(cam->WorldToScreenPoint(c[0]));
                b = Vector2(cam->WorldToScreenPoint(c[3]));
            }
            break;
        }
    const Vector2 d = b - a;
    const float len2 = glm::dot(d, d);
    if (len2 <= 0) return;
    // Works at any rotation. From a = (100, 50) to b = (300, 50), a finger at (150, 80) gives 50 *
    // 200 / 40000 = 0.25.
    SetNormalizedValue(std::clamp(glm::dot(screen - a, d) / len2, 0.f, 1.f));
}

void Slider::OnPointerDown(PointerEventData& e) { SetFromPointer(e.position); }
void Slider::OnDrag(PointerEventData& e) { SetFromPointer(e.position); }

}  // namespace tf
