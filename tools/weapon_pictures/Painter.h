// Painter: a small software vector painter for the weapon pictures.
//
// Every shape is a signed distance field (negative inside), so one evaluation per pixel gives the
// anti-aliased edge, the outline band, the bevel normal, the drop shadow and the glow. Shapes are
// authored in the weapon's own frame: u runs along the weapon from pommel to tip, v across it.
// Render() fits the weapon into the square, lays it along the picture's diagonal and composites
// backdrop, shadow, glow, parts and sparkles. No randomness: the same Picture gives the same bytes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pictures {

struct Vec2 {
    float x = 0.f, y = 0.f;
};
inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
inline Vec2 operator*(float s, Vec2 a) { return {a.x * s, a.y * s}; }
float Dot(Vec2 a, Vec2 b);
float Length(Vec2 a);
Vec2 Normalize(Vec2 a);

struct Rgb {
    float r = 0.f, g = 0.f, b = 0.f;
};
inline Rgb operator+(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
inline Rgb operator*(Rgb a, float s) { return {a.r * s, a.g * s, a.b * s}; }
inline Rgb operator*(Rgb a, Rgb b) { return {a.r * b.r, a.g * b.g, a.b * b.b}; }
Rgb Hex(uint32_t rgb);
Rgb Mix(Rgb a, Rgb b, float t);
// Oklch (lightness 0..1, chroma, hue in degrees) to sRGB 0..1, clamped into the gamut.
Rgb Oklch(float lightness, float chroma, float hueDeg);

float Clamp01(float x);
float Smoothstep(float e0, float e1, float x);
float Fract(float x);
// Deterministic hash of two integers to 0..1.
float Hash(int x, int y, int seed = 0);
// Smooth value noise and its fractal sum, both roughly 0..1.
float Noise(Vec2 p, int seed = 0);
float Fbm(Vec2 p, int octaves, int seed = 0);

// ---- shapes ----

using Sdf = std::function<float(Vec2)>;

struct Shape {
    Sdf sdf;
    std::vector<Vec2> hull;   // points that enclose the shape: used to fit the weapon and cull
};

Shape Polygon(std::vector<Vec2> points, float rounding = 0.f);
Shape Circle(Vec2 centre, float radius);
Shape Capsule(Vec2 a, Vec2 b, float radius);
// A polygon that is symmetric about v = 0: halfWidth(t) for t in 0..1 maps to u = u0 + (u1-u0)·t.
Shape Symmetric(float u0, float u1, const std::function<float(float)>& halfWidth, int steps = 48);
// A band of varying width around a centre line: centre(t), halfWidth(t), t in 0..1.
Shape Ribbon(const std::function<Vec2(float)>& centre, const std::function<float(float)>& halfWidth,
             int steps = 40);
Shape Union(const Shape& a, const Shape& b);
Shape Subtract(const Shape& a, const Shape& b);

// ---- shading ----

// Tone -1 is the shadow colour, 0 the base, 1 the light colour, up to 2 the specular colour.
struct Material {
    Rgb base, light, dark, spec;
    Rgb Shade(float tone) const;
};

// What a part's shading callbacks see of one pixel.
struct Sample {
    Vec2 local;        // weapon frame (u, v)
    Vec2 image;        // pixels, y down
    float d = 0.f;     // signed distance to the part's edge, in pixels
    Vec2 normal;       // outward edge normal in image space (valid near the edge)
    float px = 1.f;    // weapon units per pixel
    Vec2 axisU, axisV; // image directions of the weapon's u and v
    Vec2 light;        // image direction toward the light
    // How much a surface whose in-plane normal is the local direction dir faces the light (-1..1).
    float Facing(Vec2 dir) const;
};

using ToneFn = std::function<float(const Sample&)>;
using PaintFn = std::function<Rgb(const Sample&, float tone)>;

struct Part {
    Shape shape;
    Material material;
    ToneFn tone;              // empty: flat
    PaintFn paint;            // empty: material.Shade(tone)
    float outline = 3.2f;     // pixels of dark outline inside the edge
    float bevel = 7.f;        // pixels of rim light/shadow inside the outline
    float bevelStrength = 0.45f;
    float emission = 0.f;     // 0..1: how much of the outline is replaced by the fill (glowing parts)
    bool glows = true;        // casts the picture's glow, if it has one
    float sheen = 0.14f;      // strength of the slow reflection wave across the picture
    float groove = 0.f;       // pixels inside the outline: an engraved line following the edge (0: none)
    float grooveLight = 0.f;  // tone added to the strip between the outline and the groove (a honed edge)
};

struct Sparkle {
    Vec2 local;
    float size = 20.f;        // pixels
    Rgb color{1.f, 1.f, 1.f};
    float strength = 1.f;
};

struct Ember {
    Vec2 local;
    float radius = 3.f;       // pixels
    Rgb color;
};

struct Glow {
    Rgb color;
    float radius = 20.f;      // pixels
    float strength = 0.7f;
    float flicker = 0.f;      // 0: smooth halo, 1: flame tongues rising up the picture
};

// Background: hue sweeps along x, lightness and chroma along y, with soft rings, diagonal bands and
// scattered discs of light on top, so every tile of a fine cut differs from its neighbours and
// shapes run across the seams.
struct Backdrop {
    float hue = 200.f;        // hue at the picture's centre, degrees
    float hueSpan = 150.f;    // hue change from the left edge to the right edge
    float lightTop = 0.86f, lightBottom = 0.52f;
    float chromaTop = 0.06f, chromaBottom = 0.13f;
    Vec2 ringCentre{0.2f, 0.25f};   // 0..1 picture coordinates
    float ringPeriod = 0.2f;        // fraction of the picture
    float bandAngleDeg = 45.f;
    float bandPeriod = 0.3f;
    int bokehCount = 36;            // soft discs of light scattered over the ground
    int seed = 1;                   // places the discs
};

struct Picture {
    std::string name;
    std::vector<Part> parts;          // back to front
    Backdrop backdrop;
    std::optional<Glow> glow;
    std::vector<Sparkle> sparkles;
    std::vector<Ember> embers;
    float fill = 0.9f;                // longest side of the weapon's bounding box ÷ picture size
    float angleDeg = 45.f;            // direction of the weapon's tip, counter-clockwise from +x
};

struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

Image Render(const Picture& picture, int size);

} // namespace pictures
