/*
 * Fits a UI rectangle to the usable part of the screen, optionally through the layout service that
 * accounts for an ad banner. Enabled areas sit in a shared static list, so one change of banner
 * height marks them all. LateUpdate then refits the marked ones, and also those whose parent size
 * or screen safe area changed, and raises OnSafeAreaChanged.
 */
#include "MorvalenTools/MenuManager/SafeArea.h"

#include "MorvalenTools/layout/ScreenLayout.h"

#include "engine/app/EngineLoop.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace MorvalenTools::MenuManager {

TF_REGISTER_TYPE(SafeArea, "SafeArea", "MorvalenTools.MenuManager.SafeArea");

std::vector<SafeArea*> SafeArea::safeAreas;
float SafeArea::adsHeight = 0;
tf::Event<> SafeArea::OnSafeAreaChanged;

namespace {
[[maybe_unused]] const bool kReset = (tf::EngineLoop::AtShutdown([] {
    SafeArea::safeAreas.clear();
    SafeArea::adsHeight = 0;
    SafeArea::OnSafeAreaChanged.Clear();
}), true);
}  // namespace

// The list holds raw pointers, so an entry must not outlive its object.
SafeArea::~SafeArea() { std::erase(safeAreas, this); }

void SafeArea::AdsHeightChanged(float height) {
    adsHeight = height;
    for (SafeArea* s : safeAreas) s->updateRectThisFrame = true;
}

void SafeArea::OnEnable() {
    if (std::find(safeAreas.begin(), safeAreas.end(), this) == safeAreas.end()) safeAreas.push_back(this);
    // The fit is made at once, and the flag stays set so that the next LateUpdate repeats it and
    // raises the event.
    updateRectThisFrame = true;
    UpdateRect();
}

void SafeArea::OnDisable() { std::erase(safeAreas, this); }

void SafeArea::OnDestroy() { destroyed = true; }

void SafeArea::LateUpdate() {
    if (destroyed) return;
    rectTransform = tf::RectTransform::Of(gameObject());
    rectTransformParent = tf::RectTransform::Of(gameObject()->parent());
    // A new screen, safe area or parent size needs a new fit too.
    if (rectTransformParent && (rectTransformParent->size() != lastParentSize_ || !(tf::Screen::safeArea() == lastSafe_)))
        updateRectThisFrame = true;
    if (!updateRectThisFrame) return;
    updateRectThisFrame = false;
    UpdateRect();
    OnSafeAreaChanged.Invoke();
}

void SafeArea::UpdateRect() {
    rectTransform = tf::RectTransform::Of(gameObject());
    rectTransformParent = tf::RectTransform::Of(gameObject()->parent());
    if (!rectTransform || !rectTransformParent) return;
    lastSafe_ = tf::Screen::safeArea();
    // The banner's height counts the bottom inset it stands on: the layout service keeps the two apart.
    const tf::Rect safe = usingAdsHeight ? Layout::ScreenLayout::Current().safe : lastSafe_;
    const tf::Vector2 parent = rectTransformParent->size();
    lastParentSize_ = parent;
    // The floor of 1 prevents a division by zero while the screen has no size.
    const float sw = std::max(1.f, float(tf::Screen::width())), sh = std::max(1.f, float(tf::Screen::height()));
    const tf::Vector2 pos(safe.x * parent.x / sw, safe.y * parent.y / sh);
    const tf::Vector2 size(safe.width * parent.x / sw, safe.height * parent.y / sh);
    rectTransform->SetAnchors({0, 0}, {1, 1});
    // With anchors stretched over the parent, sizeDelta is the difference from the parent's size.
    // For a screen 2000 high, a parent 1000 high and a safe area with y 200 and height 1800, pos.y
    // is 100, size.y 900 and sizeDelta.y -100; with pivot 0.5 the anchored y is 100 - 50 = 50.
    const tf::Vector2 sizeDelta = size - parent;
    rectTransform->SetSizeDelta(sizeDelta);
    rectTransform->SetAnchoredPosition(pos + sizeDelta * rectTransform->pivot());
}

}  // namespace MorvalenTools::MenuManager
