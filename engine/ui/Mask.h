// Mask and RectMask2D: clip the UI below them to their rectangle, for drawing and for touches (a
// scroll list shows only what is inside its viewport). Both clip to the rectangle's screen-space
// bounds (a scissor); Mask can hide its own graphic (showMaskGraphic = false) and keep only the clip.
// In scene files: {"$type": "RectMask2D"} or {"$type": "Mask", "showMaskGraphic": true}
#pragma once

#include "engine/object/Behaviour.h"
#include "engine/reflect/FieldVisitor.h"

namespace tf {

class Mask : public Behaviour {
public:
    bool showMaskGraphic = true;
    template <class V> void Fields(V& v) { v("showMaskGraphic", showMaskGraphic); }
    TF_VISIT_FIELDS

protected:
    void OnEnable() override;
    void OnDisable() override;
};

class RectMask2D final : public Behaviour {
protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace tf
