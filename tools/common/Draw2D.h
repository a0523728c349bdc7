// Draw2D: the 2D drawing kit of the C++ art tools (ui_art, feedback_art, title_card). Shapes are
// signed distances in pixels (negative inside); a Canvas composites them with a one-pixel
// antialiased edge, straight alpha, and writes a PNG. Everything is plain float arithmetic in a fixed
// order, so a tool's output is the same bytes on every run.
//   using namespace draw2d;
//   Canvas c(128, 128);
//   c.Outlined([](V2 p) { return Circle(p, {64, 64}, 50); }, Hex(0xFFC93C), 6);
//   c.Write("Coin.png");
#pragma once

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace draw2d {

struct V2 {
    float x, y;
};
inline V2 operator-(V2 a, V2 b) { return {a.x - b.x, a.y - b.y}; }
inline V2 operator+(V2 a, V2 b) { return {a.x + b.x, a.y + b.y}; }
inline V2 operator*(V2 a, float s) { return {a.x * s, a.y * s}; }
inline float Dot(V2 a, V2 b) { return a.x * b.x + a.y * b.y; }
inline float Len(V2 a) { return std::sqrt(Dot(a, a)); }
inline float Clamp01(float v) { return std::clamp(v, 0.f, 1.f); }

struct Rgba {
    float r, g, b, a;
};
inline Rgba Hex(std::uint32_t rgb, float a = 1) {
    return {float((rgb >> 16) & 255) / 255.f, float((rgb >> 8) & 255) / 255.f, float(rgb & 255) / 255.f, a};
}
inline Rgba Mix(Rgba a, Rgba b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
// The interface's outline colour (#1E2A3A), around every icon.
inline const Rgba kOutline = Hex(0x1E2A3A);

using Sdf = std::function<float(V2)>;

inline float RoundRect(V2 p, V2 c, V2 half, float r) {
    V2 q{std::abs(p.x - c.x) - half.x + r, std::abs(p.y - c.y) - half.y + r};
    V2 o{std::max(q.x, 0.f), std::max(q.y, 0.f)};
    return Len(o) + std::min(std::max(q.x, q.y), 0.f) - r;
}
inline float Circle(V2 p, V2 c, float r) { return Len(p - c) - r; }
inline float Capsule(V2 p, V2 a, V2 b, float r) {
    V2 pa = p - a, ba = b - a;
    float h = Clamp01(Dot(pa, ba) / Dot(ba, ba));
    return Len(pa - ba * h) - r;
}
// A convex or concave polygon.
inline float Polygon(V2 p, const std::vector<V2>& v) {
    float d = Dot(p - v[0], p - v[0]);
    float s = 1;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        V2 e = v[j] - v[i], w = p - v[i];
        V2 b = w - e * Clamp01(Dot(w, e) / Dot(e, e));
        d = std::min(d, Dot(b, b));
        bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}
// Rotates p about c by `deg` degrees (so shapes can be drawn upright and turned).
inline V2 Turn(V2 p, V2 c, float deg) {
    const float a = deg * 3.14159265f / 180.f, cs = std::cos(a), sn = std::sin(a);
    V2 d = p - c;
    return {c.x + d.x * cs - d.y * sn, c.y + d.x * sn + d.y * cs};
}

// A picture being painted: layers composited over each other, straight alpha.
struct Canvas {
    int w, h;
    std::vector<Rgba> px;
    Canvas(int w_, int h_, Rgba fill = {0, 0, 0, 0}) : w(w_), h(h_), px(std::size_t(w_) * std::size_t(h_), fill) {}
    // Paints where sdf < 0 with an anti-aliased edge; colour may depend on the point.
    void Fill(const Sdf& sdf, const std::function<Rgba(V2)>& colour) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                V2 p{float(x) + 0.5f, float(y) + 0.5f};
                float cov = Clamp01(0.5f - sdf(p));
                if (cov <= 0) continue;
                Rgba c = colour(p);
                c.a *= cov;
                Rgba& d = px[std::size_t(y) * std::size_t(w) + std::size_t(x)];
                float a = c.a + d.a * (1 - c.a);
                if (a <= 0) continue;
                d = {(c.r * c.a + d.r * d.a * (1 - c.a)) / a, (c.g * c.a + d.g * d.a * (1 - c.a)) / a,
                     (c.b * c.a + d.b * d.a * (1 - c.a)) / a, a};
            }
    }
    void Fill(const Sdf& sdf, Rgba c) { Fill(sdf, [c](V2) { return c; }); }
    // Sets every pixel to what `shade` gives for its centre.
    void Each(const std::function<Rgba(V2)>& shade) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) px[std::size_t(y) * std::size_t(w) + std::size_t(x)] = shade({x + 0.5f, y + 0.5f});
    }
    // An outlined shape: the outline `o` pixels wide around it, then the fill.
    void Outlined(const Sdf& sdf, Rgba color, float o) {
        Fill([&](V2 p) { return sdf(p) - o; }, kOutline);
        Fill(sdf, color);
    }
    // The pixels as 8-bit RGBA rows, top row first.
    std::vector<std::uint8_t> Bytes() const {
        std::vector<std::uint8_t> bytes(px.size() * 4);
        for (std::size_t i = 0; i < px.size(); ++i) {
            bytes[i * 4 + 0] = std::uint8_t(std::lround(Clamp01(px[i].r) * 255));
            bytes[i * 4 + 1] = std::uint8_t(std::lround(Clamp01(px[i].g) * 255));
            bytes[i * 4 + 2] = std::uint8_t(std::lround(Clamp01(px[i].b) * 255));
            bytes[i * 4 + 3] = std::uint8_t(std::lround(Clamp01(px[i].a) * 255));
        }
        return bytes;
    }
    bool Write(const std::string& path) const {
        const std::vector<std::uint8_t> bytes = Bytes();
        return stbi_write_png(path.c_str(), w, h, 4, bytes.data(), w * 4) != 0;
    }
};

// ---- atlases: `Placed` is any record with `Canvas picture` and `int x, y` (its top-left) ----

// Shelf packing into a width x height atlas, left to right, 2 pixels from the edges and 4 apart.
// Returns the first picture that does not fit, or null.
template <class Placed> const Placed* PackShelves(std::vector<Placed>& sprites, int width, int height) {
    int x = 2, y = 2, row = 0;
    for (auto& s : sprites) {
        if (x + s.picture.w + 2 > width) {
            x = 2;
            y += row + 4;
            row = 0;
        }
        s.x = x;
        s.y = y;
        x += s.picture.w + 4;
        row = std::max(row, s.picture.h);
        if (s.y + s.picture.h > height) return &s;
    }
    return nullptr;
}

// The packed sprites as one 8-bit RGBA picture, top row first.
template <class Placed>
std::vector<std::uint8_t> ComposeAtlas(const std::vector<Placed>& sprites, int width, int height) {
    std::vector<std::uint8_t> pixels(std::size_t(width) * std::size_t(height) * 4, 0);
    for (const auto& s : sprites) {
        const std::vector<std::uint8_t> bytes = s.picture.Bytes();
        for (int py = 0; py < s.picture.h; ++py)
            std::copy_n(&bytes[std::size_t(py) * std::size_t(s.picture.w) * 4], std::size_t(s.picture.w) * 4,
                        &pixels[(std::size_t(s.y + py) * std::size_t(width) + std::size_t(s.x)) * 4]);
    }
    return pixels;
}

inline bool WriteText(const std::string& path, const std::string& text) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    return true;
}

}  // namespace draw2d
