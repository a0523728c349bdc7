// SafeArea: shrinks a UI rectangle to the device's safe area minus the advertising banner. Put it on
// a rectangle whose parent covers the screen; everything under it then stays clear of notches and of
// the banner. The ads module calls SafeArea::AdsHeightChanged(h) with the banner's height in pixels.
// After each frame's behaviours, a flagged safe area updates its rectangle and raises OnSafeAreaChanged.
// In scene files: {"$type": "SafeArea", "usingAdsHeight": true}
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/object/Behaviour.h"
#include "engine/reflect/FieldVisitor.h"

#include <vector>

namespace tf {
class RectTransform;
}

namespace MorvalenTools::MenuManager {

class SafeArea final : public tf::Behaviour {
public:
    static constexpr int ExecutionOrder = 1000;  // after the behaviours that move banners
    ~SafeArea() override;

    static std::vector<SafeArea*> safeAreas;
    static float adsHeight;
    static tf::Event<> OnSafeAreaChanged;
    static void AdsHeightChanged(float height);

    bool destroyed = false;
    bool updateRectThisFrame = false;
    tf::RectTransform* rectTransform = nullptr;
    tf::RectTransform* rectTransformParent = nullptr;
    bool usingAdsHeight = true;

    // Fits the rectangle to the safe area now.
    void UpdateRect();

    template <class V> void Fields(V& v) { v("usingAdsHeight", usingAdsHeight); }
    TF_VISIT_FIELDS

    void LateUpdate() override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    tf::Rect lastSafe_;
    tf::Vector2 lastParentSize_{-1};
};

}  // namespace MorvalenTools::MenuManager
