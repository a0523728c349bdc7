/*
 * A canvas adds itself to the current UiModule while enabled and answers where it stands in the
 * canvas tree. Its root status depends on the enabled canvases above it and is worked out by
 * walking the parents at each call, so nothing is cached. A nested canvas takes its camera from
 * its root.
 */
#include "engine/ui/Canvas.h"

#include "engine/object/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiModule.h"

namespace tf {

TF_REGISTER_TYPE(Canvas, "Canvas");

Canvas::~Canvas() {
    // The module may already be gone, hence the null check.
    if (auto* m = UiModule::current()) m->RemoveCanvas(this);
}

void Canvas::OnEnable() {
    if (auto* m = UiModule::current()) {
        m->InvalidateNode(gameObject());
        m->AddCanvas(this);
    }
}

void Canvas::OnDisable() {
    if (auto* m = UiModule::current()) {
        m->InvalidateNode(gameObject());
        m->RemoveCanvas(this);
    }
}

bool Canvas::isRootCanvas() const {
    // The walk starts at the parent and skips disabled canvases, so a canvas below only disabled
    // ones counts as a root.
    for (GameObject* g = gameObject() ? gameObject()->parent() : nullptr; g; g = g->parent())
        if (auto* c = g->GetComponent<Canvas>(); c && c->isActiveAndEnabled()) return false;
    return true;
}

Camera* Canvas::renderCamera() const {
    if (!isRootCanvas())
        for (GameObject* g = gameObject()->parent(); g; g = g->parent())
            if (auto* c = g->GetComponent<Canvas>(); c && c->isRootCanvas()) return c->renderCamera();
    switch (renderMode_) {
        case RenderMode::ScreenSpaceOverlay: return nullptr;
        // Without a worldCamera this is nullptr, the same answer as for an overlay.
        case RenderMode::ScreenSpaceCamera: return worldCamera_.get();
        case RenderMode::WorldSpace: return worldCamera_ ? worldCamera_.get() : Camera::main();
    }
    return nullptr;
}

RectTransform* Canvas::rectTransform() const { return RectTransform::Of(gameObject()); }

Vector2 Canvas::pixelSize() const {
    if (renderMode_ == RenderMode::ScreenSpaceCamera)
        if (Camera* c = worldCamera_.get()) return {c->pixelRect().width, c->pixelRect().height};
    // Also the result for a camera canvas whose camera is unset.
    return {float(Screen::width()), float(Screen::height())};
}

}  // namespace tf
