// NewCanvasSettings: the canvas-scaling defaults a newly created menu starts with (a settings asset).
// Apply() gives a canvas and its scaler these values.
//   {"$type": "NewCanvasSettings", "referenceResolution": {"x": 946, "y": 2048}, "matchWidthOrHeight": 0.75}
#pragma once

#include "engine/assets/Asset.h"
#include "engine/core/Math.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"

#include <string_view>

namespace MorvalenTools::MenuManager {

// Each setting appears as a field, a getter, an entry in Fields() and a line in Apply(). A new one
// needs all four, or it will be missed by the visitor or never reach the canvas.
class NewCanvasSettings final : public tf::Asset {
public:
    // Where the default asset is authored.
    static constexpr std::string_view DefaultSettingsPath =
        "Assets/MorvalenTools/MenuManager/Templates/Settings/DefaultSettings.asset";

    // The initialisers are the values of a freshly constructed object, before a visitor or a
    // caller changes them.
    tf::RenderMode renderMode = tf::RenderMode::ScreenSpaceOverlay;
    tf::ScaleMode scaleMode = tf::ScaleMode::ScaleWithScreenSize;
    float scaleFactor = 1;
    // Portrait shape: 946 / 2048 is about 0.46 wide for each unit of height.
    tf::Vector2 referenceResolution{946, 2048};
    tf::ScreenMatchMode screenMatchMode = tf::ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.75f;
    tf::PhysicalUnit physicalUnit = tf::PhysicalUnit::Points;
    float fallbackScreenDPI = 96;
    float defaultSpriteDPI = 96;
    float referencePixelsPerUnit = 100;

    // Several getters share their name with the enum they return, so inside this class the types
    // must keep their tf:: prefix; a bare RenderMode would name the method.
    tf::RenderMode RenderMode() const { return renderMode; }
    tf::ScaleMode ScaleMode() const { return scaleMode; }
    float ScaleFactor() const { return scaleFactor; }
    tf::Vector2 ReferenceResolution() const { return referenceResolution; }
    tf::ScreenMatchMode ScreenMatchMode() const { return screenMatchMode; }
    float MatchWidthOrHeight() const { return matchWidthOrHeight; }
    tf::PhysicalUnit PhysicalUnit() const { return physicalUnit; }
    float FallbackScreenDPI() const { return fallbackScreenDPI; }
    float DefaultSpriteDPI() const { return defaultSpriteDPI; }
    float ReferencePixelsPerUnit() const { return referencePixelsPerUnit; }

    void Apply(tf::Canvas& canvas, tf::CanvasScaler& scaler) const;

    // The visitor receives each field by reference beside its key, so one list can serve reading
    // and writing. The keys are the names used in the authored asset, as in "matchWidthOrHeight",
    // so renaming one breaks the match with existing assets.
    template <class V> void Fields(V& v) {
        v("renderMode", renderMode); v("scaleMode", scaleMode); v("scaleFactor", scaleFactor);
        v("referenceResolution", referenceResolution); v("screenMatchMode", screenMatchMode);
        v("matchWidthOrHeight", matchWidthOrHeight); v("physicalUnit", physicalUnit);
        v("fallbackScreenDPI", fallbackScreenDPI); v("defaultSpriteDPI", defaultSpriteDPI);
        v("referencePixelsPerUnit", referencePixelsPerUnit);
    }
    TF_VISIT_FIELDS
};

}  // namespace MorvalenTools::MenuManager
