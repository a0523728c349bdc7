// CanvasScaler: sets its canvas's scaleFactor from the screen.
//   - ConstantPixelSize: scaleFactor as given;
//   - ScaleWithScreenSize: the reference resolution scaled to the screen; MatchWidthOrHeight blends
//     the width ratio (match 0) and the height ratio (match 1) in log space, Expand takes the smaller
//     ratio, Shrink the larger;
//   - ConstantPhysicalSize: one unit is one physicalUnit on the device (dpi, else fallbackScreenDPI).
// In scene files: {"$type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": [946, 2048],
//                  "matchWidthOrHeight": 0.75}
#pragma once

#include "engine/core/Math.h"
#include "engine/object/Behaviour.h"
#include "engine/reflect/FieldVisitor.h"

namespace tf {

enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1, ConstantPhysicalSize = 2 };
enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };
enum class PhysicalUnit { Centimeters = 0, Millimeters = 1, Inches = 2, Points = 3, Picas = 4 };

class CanvasScaler final : public Behaviour {
public:
    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1;
    Vector2 referenceResolution{800, 600};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0;
    PhysicalUnit physicalUnit = PhysicalUnit::Points;
    float fallbackScreenDPI = 96;
    float defaultSpriteDPI = 96;
    float referencePixelsPerUnit = 100;

    // The scale factor for a screen of this size and dpi (dpi <= 0: the fallback).
    float ComputeScaleFactor(const Vector2& screenSize, float dpi) const;
    // The canvas's reference pixels per unit under the current mode.
    float ComputeReferencePixelsPerUnit() const;

    template <class V> void Fields(V& v) {
        v("uiScaleMode", uiScaleMode); v("scaleFactor", scaleFactor); v("referenceResolution", referenceResolution);
        v("screenMatchMode", screenMatchMode); v("matchWidthOrHeight", matchWidthOrHeight);
        v("physicalUnit", physicalUnit); v("fallbackScreenDPI", fallbackScreenDPI);
        v("defaultSpriteDPI", defaultSpriteDPI); v("referencePixelsPerUnit", referencePixelsPerUnit);
    }
    TF_VISIT_FIELDS
};

}  // namespace tf
