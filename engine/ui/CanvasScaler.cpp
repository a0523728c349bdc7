/*
 * Works out a canvas's scale factor and reference pixels per unit from the scaler's fields, the
 * screen size and the dpi. Both methods only compute and return; neither changes the scaler.
 */
#include "engine/ui/CanvasScaler.h"

#include "engine/reflect/TypeRegistry.h"

#include <algorithm>
#include <cmath>

namespace tf {

TF_REGISTER_TYPE(CanvasScaler, "CanvasScaler");

namespace {
float UnitsPerInch(PhysicalUnit u) {
    switch (u) {
        case PhysicalUnit::Centimeters: return 2.54f;
        case PhysicalUnit::Millimeters: return 25.4f;
        case PhysicalUnit::Inches: return 1;
        case PhysicalUnit::Points: return 72;
        case PhysicalUnit::Picas: return 6;
    }
    return 72;
}
}  // namespace

float CanvasScaler::ComputeScaleFactor(const Vector2& screen, float dpi) const {
    switch (uiScaleMode) {
        case ScaleMode::ConstantPixelSize: return scaleFactor;
        case ScaleMode::ScaleWithScreenSize: {
            // Keeps zero and negative sizes out of the divisions and logarithms below.
            if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
            const float rx = screen.x / referenceResolution.x, ry = screen.y / referenceResolution.y;
            switch (screenMatchMode) {
                case ScreenMatchMode::MatchWidthOrHeight: {
                    const float m = std::clamp(matchWidthOrHeight, 0.f, 1.f);
                    // Averaging logs treats doubling and halving as equal and opposite: ratios 2
                    // and 0.5 at match 0.5 give 2^0 = 1, where a plain average would give 1.25.
                    return std::exp2((1 - m) * std::log2(rx) + m * std::log2(ry));
                }
                case ScreenMatchMode::Expand: return std::min(rx, ry);
                case ScreenMatchMode::Shrink: return std::max(rx, ry);
            }
            return 1;
        }
        case ScaleMode::ConstantPhysicalSize: {
            const float d = dpi > 0 ? dpi : fallbackScreenDPI;
            // Pixels per inch over units per inch is pixels per unit: 144 dpi in Points gives 144
            // / 72 = 2.
            return d / UnitsPerInch(physicalUnit);
        }
    }
    return 1;
}

float CanvasScaler::ComputeReferencePixelsPerUnit() const {
    if (uiScaleMode == ScaleMode::ConstantPhysicalSize && defaultSpriteDPI > 0)
        return referencePixelsPerUnit * UnitsPerInch(physicalUnit) / defaultSpriteDPI;
    return referencePixelsPerUnit;
}

}  // namespace tf
