// Canvas: the root of a tree of UI elements and how it is drawn.
//   - ScreenSpaceOverlay: in screen pixels over everything, after every camera;
//   - ScreenSpaceCamera: on a plane `planeDistance` in front of `worldCamera`, drawn by that camera;
//   - WorldSpace: a rectangle in the world (health bars), depth-tested by the cameras that see its
//     layer; `faceCamera` turns it toward the main camera every frame.
// Canvases draw by sortingOrder (overlay above camera canvases). A nested canvas draws with its parent
// unless overrideSorting gives it its own order. The CanvasScaler on the same object sets scaleFactor.
// In scene files: {"$type": "Canvas", "renderMode": 0, "sortingOrder": 10}
#pragma once

#include "engine/core/Math.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Object.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/render/Camera.h"

namespace tf {

class Camera;
class RectTransform;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas final : public Behaviour {
public:
    ~Canvas() override;

    RenderMode renderMode() const { return renderMode_; }
    void SetRenderMode(RenderMode m) { renderMode_ = m; }
    Camera* worldCamera() const { return worldCamera_.get(); }
    void SetWorldCamera(Camera* c) { worldCamera_ = c; }
    float planeDistance() const { return planeDistance_; }
    void SetPlaneDistance(float d) { planeDistance_ = d; }
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int o) { sortingOrder_ = o; }
    bool overrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool on) { overrideSorting_ = on; }
    bool faceCamera = false;

    float scaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float s) { scaleFactor_ = s > 0 ? s : 1; }
    float referencePixelsPerUnit() const { return referencePixelsPerUnit_; }
    void SetReferencePixelsPerUnit(float v) { referencePixelsPerUnit_ = v; }

    // A canvas with no enabled canvas above it.
    bool isRootCanvas() const;
    // Draws as its own list: a root canvas, or a nested one with overrideSorting.
    bool drawsItself() const { return isRootCanvas() || overrideSorting_; }
    // The camera whose view this canvas is drawn in (overlay: nullptr).
    Camera* renderCamera() const;
    RectTransform* rectTransform() const;

    // The size in pixels of what a screen-space canvas covers (the screen, or its camera's view).
    Vector2 pixelSize() const;

    template <class V> void Fields(V& v) {
        v("renderMode", renderMode_); v("worldCamera", worldCamera_); v("planeDistance", planeDistance_);
        v("sortingOrder", sortingOrder_); v("overrideSorting", overrideSorting_); v("faceCamera", faceCamera);
    }
    TF_VISIT_FIELDS

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera_;
    float planeDistance_ = 100;
    int sortingOrder_ = 0;
    bool overrideSorting_ = false;
    float scaleFactor_ = 1;
    float referencePixelsPerUnit_ = 100;
};

}  // namespace tf
