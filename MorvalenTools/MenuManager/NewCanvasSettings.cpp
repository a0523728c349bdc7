/*
 * Registers the settings type under its two names and pushes its values onto a canvas and its
 * scaler.
 */
#include "MorvalenTools/MenuManager/NewCanvasSettings.h"

#include "engine/reflect/TypeRegistry.h"

namespace MorvalenTools::MenuManager {

TF_REGISTER_TYPE(NewCanvasSettings, "NewCanvasSettings", "MorvalenTools.MenuManager.NewCanvasSettings");

// Writes every setting whatever the scale mode is. It is a one-time push, so a later change to the
// settings needs another call.
void NewCanvasSettings::Apply(tf::Canvas& canvas, tf::CanvasScaler& scaler) const {
    canvas.SetRenderMode(renderMode);
    scaler.uiScaleMode = scaleMode;
    scaler.scaleFactor = scaleFactor;
    scaler.referenceResolution = referenceResolution;
    scaler.screenMatchMode = screenMatchMode;
    scaler.matchWidthOrHeight = matchWidthOrHeight;
    scaler.physicalUnit = physicalUnit;
    scaler.fallbackScreenDPI = fallbackScreenDPI;
    scaler.defaultSpriteDPI = defaultSpriteDPI;
    scaler.referencePixelsPerUnit = referencePixelsPerUnit;
}

}  // namespace MorvalenTools::MenuManager
