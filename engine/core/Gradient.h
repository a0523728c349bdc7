// Gradient: a colour over 0..1 made of colour keys (rgb) and alpha keys, evaluated separately and put
// together. `Blend` interpolates linearly between neighbouring keys; `Fixed` gives each key's value to
// the span that ends at it (a step at every key). Outside the keys the end values hold. Without keys
// a channel set is white and opaque; a new Gradient is white, opaque from 0 to 1.
//   Gradient g;
//   g.SetKeys({{Color::red(), 0}, {Color::blue(), 1}}, {{1, 0}, {0, 1}});
//   Color c = g.Evaluate(0.5f);   // (0.5, 0, 0.5, 0.5)
// Used by particles (colour over lifetime), animation colour modules and feedback data.
#pragma once

#include "engine/core/Math.h"

#include <vector>

namespace tf {

struct GradientColorKey {
    Color color;  // alpha ignored
    float time = 0;
    constexpr GradientColorKey() = default;
    constexpr GradientColorKey(const Color& c, float t) : color(c), time(t) {}
    friend bool operator==(const GradientColorKey&, const GradientColorKey&) = default;
};

struct GradientAlphaKey {
    float alpha = 1;
    float time = 0;
    constexpr GradientAlphaKey() = default;
    constexpr GradientAlphaKey(float a, float t) : alpha(a), time(t) {}
    friend bool operator==(const GradientAlphaKey&, const GradientAlphaKey&) = default;
};

enum class GradientMode { Blend = 0, Fixed = 1 };

class Gradient {
public:
    Gradient();

    Color Evaluate(float time) const;

    // Keys in any order; they are kept sorted by time.
    void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
    const std::vector<GradientColorKey>& colorKeys() const { return colorKeys_; }
    const std::vector<GradientAlphaKey>& alphaKeys() const { return alphaKeys_; }
    void SetColorKeys(std::vector<GradientColorKey> keys);
    void SetAlphaKeys(std::vector<GradientAlphaKey> keys);

    GradientMode mode() const { return mode_; }
    void SetMode(GradientMode mode) { mode_ = mode; }

    friend bool operator==(const Gradient&, const Gradient&) = default;

private:
    std::vector<GradientColorKey> colorKeys_;
    std::vector<GradientAlphaKey> alphaKeys_;
    GradientMode mode_ = GradientMode::Blend;
};

}  // namespace tf
