// Slider: a value between minValue and maxValue shown by a fill rectangle (stretched from the left up
// to the value) and a handle, and set by dragging or tapping along it. Health and progress bars use it
// without the handle and with interactable off.
//   slider->SetValue(0.3f);   slider->onValueChanged.Add([](float v) { ... });
// In scene files: {"$type": "Slider", "fillRect": {"$id": 4}, "handleRect": {"$id": 5}, "value": 0.5}
#pragma once

#include "engine/core/Event.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Object.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

namespace tf {

class Slider final : public Behaviour, public IPointerDownHandler, public IDragHandler {
public:
    Event<float> onValueChanged;

    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    float minValue = 0, maxValue = 1;
    bool wholeNumbers = false;
    bool interactable = true;

    float value() const { return value_; }
    // Clamped (and rounded with wholeNumbers); raises onValueChanged when it changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * t); }

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;

    template <class V> void Fields(V& v) {
        v("fillRect", fillRect); v("handleRect", handleRect); v("minValue", minValue); v("maxValue", maxValue);
        v("wholeNumbers", wholeNumbers); v("interactable", interactable); v("value", value_);
    }
    void Visit(FieldVisitor& visitor) override {
        Fields(visitor);
        UpdateVisuals();
    }

protected:
    void OnEnable() override { UpdateVisuals(); }

private:
    float Clamp(float v) const;
    void UpdateVisuals();
    void SetFromPointer(const Vector2& screen);
    float value_ = 0;
};

}  // namespace tf
