// Light: a directional light (the sun) shining along its transform's forward axis. The renderer lights
// the scene with the brightest enabled directional light; the ambient colour comes from RenderSettings.
// In scene files: {"$type": "Light", "type": 1, "color": "#FFF4E0", "intensity": 1.2}.
#pragma once

#include "engine/core/Math.h"
#include "engine/object/Behaviour.h"
#include "engine/reflect/FieldVisitor.h"

namespace tf {

enum class LightType { Spot = 0, Directional = 1, Point = 2 };

class Light final : public Behaviour {
public:
    ~Light() override;

    LightType type() const { return type_; }
    void SetType(LightType t) { type_ = t; }
    Color color() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }
    float intensity() const { return intensity_; }
    void SetIntensity(float i) { intensity_ = i; }

    // The light that lights the scene: the brightest enabled directional light, or nullptr.
    static Light* sun();

    template <class V> void Fields(V& v) { v("type", type_); v("color", color_); v("intensity", intensity_); }
    TF_VISIT_FIELDS

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    LightType type_ = LightType::Directional;
    Color color_ = Color::white();
    float intensity_ = 1;
};

// Scene-wide lighting values. Not a component: code sets them (scene files have no place for them yet).
class RenderSettings {
public:
    static Color ambientLight() { return ambient_; }
    // Holds until changed or the engine shuts down (then it is the default again).
    static void SetAmbientLight(const Color& c);
    static void Reset() { ambient_ = kDefaultAmbient; }

    static constexpr Color kDefaultAmbient{0.21f, 0.23f, 0.26f, 1};

    template <class V> static void Fields(V& v) { v("ambientLight", ambient_); }

private:
    static inline Color ambient_ = kDefaultAmbient;
};

}  // namespace tf
