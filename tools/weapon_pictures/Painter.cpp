/*
 * Paints a weapon in software from shapes, each a signed distance function (negative inside)
 * paired with hull points that bound it. Render first uses the hulls to fit the weapon to a square
 * image and to build a pixel box per part. It then fills a half-resolution ground with backdrop,
 * shadow and glow, and lays the parts over it in list order, so later parts cover earlier ones.
 * Sparkles and embers come last and only lighten. Distances are computed in local units and
 * multiplied by the scale, so edge, bevel and outline arithmetic runs in pixels.
 */
#include "Painter.h"

#include <algorithm>
#include <cmath>

namespace pictures {

namespace {
constexpr float kPi = 3.14159265358979f;
}

float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
float Length(Vec2 a) { return std::sqrt(Dot(a, a)); }
// Too short a vector gives zero instead of a division by almost nothing, so a dot product with the
// result simply adds no light.
Vec2 Normalize(Vec2 a) {
    float l = Length(a);
    return l > 1e-12f ? a * (1.f / l) : Vec2{0.f, 0.f};
}

Rgb Hex(uint32_t rgb) {
    return {float((rgb >> 16) & 0xff) / 255.f, float((rgb >> 8) & 0xff) / 255.f, float(rgb & 0xff) / 255.f};
}

Rgb Mix(Rgb a, Rgb b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

float Clamp01(float x) { return x < 0.f ? 0.f : (x > 1.f ? 1.f : x); }

// The edges must differ, because their difference is the divisor. The result has zero slope at
// both ends.
float Smoothstep(float e0, float e1, float x) {
    float t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3.f - 2.f * t);
}

float Fract(float x) { return x - std::floor(x); }

namespace {

// Clamping first keeps negative input away from pow and absorbs the small overshoot that the gamut
// test tolerates.
float ToSrgb(float c) {
    c = Clamp01(c);
    return c <= 0.0031308f ? 12.92f * c : 1.055f * std::pow(c, 1.f / 2.4f) - 0.055f;
}

// Oklab to linear sRGB; false when the colour lies outside the gamut.
bool OklabToLinear(float l, float a, float b, float out[3]) {
    float l_ = l + 0.3963377774f * a + 0.2158037573f * b;
    float m_ = l - 0.1055613458f * a - 0.0638541728f * b;
    float s_ = l - 0.0894841775f * a - 1.2914855480f * b;
    float L = l_ * l_ * l_, M = m_ * m_ * m_, S = s_ * s_ * s_;
    out[0] = 4.0767416621f * L - 3.3077115913f * M + 0.2309699292f * S;
    out[1] = -1.2684380046f * L + 2.6097574011f * M - 0.3413193965f * S;
    out[2] = -0.0041960863f * L - 0.7034186147f * M + 1.7076147010f * S;
    // The margin of 0.0005 accepts colours that miss the range only slightly. out is filled even
    // when the answer is false, which the last call in Oklch relies on.
    for (int i = 0; i < 3; ++i)
        if (out[i] < -0.0005f || out[i] > 1.0005f) return false;
    return true;
}

// Shifts and multiplications spread every input bit over the word; unsigned arithmetic wraps, so
// overflow is well defined.
uint32_t Mix32(uint32_t h) {
    h ^= h >> 16;
    h *= 0x7feb352dU;
    h ^= h >> 15;
    h *= 0x846ca68bU;
    h ^= h >> 16;
    return h;
}

} // namespace

Rgb Oklch(float lightness, float chroma, float hueDeg) {
    float h = hueDeg * kPi / 180.f;
    float ca = std::cos(h), sa = std::sin(h);
    float lin[3];
    // Keep the hue and lightness, and take the largest chroma up to the asked one that fits the
    // gamut; a bisection keeps this continuous, so gradients show no contour steps.
    if (!OklabToLinear(lightness, chroma * ca, chroma * sa, lin)) {
        float lo = 0.f, hi = chroma;
        // lo is 0 or a chroma that passed the test, while hi failed it. Twenty halvings shrink the
        // gap to about a millionth of the asked chroma.
        for (int i = 0; i < 20; ++i) {
            float mid = 0.5f * (lo + hi);
            if (OklabToLinear(lightness, mid * ca, mid * sa, lin)) lo = mid;
            else hi = mid;
        }
        // The last trial may have been a rejected mid, so lin is computed again for lo.
        OklabToLinear(lightness, lo * ca, lo * sa, lin);
    }
    return {ToSrgb(lin[0]), ToSrgb(lin[1]), ToSrgb(lin[2])};
}

// Mixing y and seed before x is added keeps (1, 2) and (2, 1) apart. The top 24 bits fit a float
// exactly, so the result runs from 0 up to but not including 1.
float Hash(int x, int y, int seed) {
    uint32_t h = Mix32(uint32_t(x) * 0x9E3779B1U ^ Mix32(uint32_t(y) * 0x85EBCA77U ^ uint32_t(seed) * 0xC2B2AE3DU));
    return float(h >> 8) / float(1u << 24);
}

float Noise(Vec2 p, int seed) {
    // floor, unlike a plain cast, also works below zero: p.x = -0.25 gives cell -1 and tx = 0.75.
    float fx = std::floor(p.x), fy = std::floor(p.y);
    int ix = int(fx), iy = int(fy);
    float tx = p.x - fx, ty = p.y - fy;
    // The eased weights have zero slope at the cell borders, so neighbouring cells join without
    // creases.
    tx = tx * tx * (3.f - 2.f * tx);
    ty = ty * ty * (3.f - 2.f * ty);
    float a = Hash(ix, iy, seed), b = Hash(ix + 1, iy, seed);
    float c = Hash(ix, iy + 1, seed), d = Hash(ix + 1, iy + 1, seed);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

// Needs at least one octave, since the sum is divided by the total amplitude. Four octaves add up
// to 0.9375, and the division brings the result back to the range of Noise.
float Fbm(Vec2 p, int octaves, int seed) {
    float sum = 0.f, amp = 0.5f, norm = 0.f;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * Noise(p, seed + i * 17);
        norm += amp;
        // The shift and the new seed per octave keep the lattices from lining up, which would show
        // as a repeated pattern.
        p = p * 2.03f + Vec2{17.1f, 9.3f};
        amp *= 0.5f;
    }
    return sum / norm;
}

// ---- shapes ----

Shape Polygon(std::vector<Vec2> points, float rounding) {
    // The points sit behind a shared pointer, so copying the Shape or its sdf does not copy the
    // outline.
    auto pts = std::make_shared<const std::vector<Vec2>>(std::move(points));
    Shape s;
    s.sdf = [pts, rounding](Vec2 p) {
        const auto& v = *pts;
        size_t n = v.size();
        // d stays a squared distance until the end, so one square root serves all edges. The list
        // must not be empty, as v[0] seeds the search.
        float d = Dot(p - v[0], p - v[0]);
        float sign = 1.f;
        for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
            Vec2 e = v[j] - v[i];
            Vec2 w = p - v[i];
            // The clamp keeps the nearest point on the edge itself and not on its endless line. An
            // edge of zero length would divide 0 by 0 here.
            float t = std::clamp(Dot(w, e) / Dot(e, e), 0.f, 1.f);
            Vec2 b = w - e * t;
            d = std::min(d, Dot(b, b));
            // Even-odd test: each edge crossed at the height of p flips the sign, so the winding
            // direction does not matter. Pairing >= with < counts a corner shared by two edges
            // once.
            bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
        }
        // Subtracting a positive rounding moves the outline outwards by that much and rounds its
        // convex corners; the hull points below are spread to match.
        return sign * std::sqrt(d) - rounding;
    };
    for (Vec2 q : *pts)
        for (int k = 0; k < 4; ++k)
            s.hull.push_back(q + Vec2{(k & 1 ? rounding : -rounding), (k & 2 ? rounding : -rounding)});
    return s;
}

namespace {
// The points enclose the circle at any rotation, which matters because Render turns the hull
// before it measures it. A radius of 10 puts them at about 10.2.
void AddRoundHull(std::vector<Vec2>& hull, Vec2 c, float r) {
    for (int k = 0; k < 16; ++k) {
        float a = float(k) * kPi / 8.f;
        // The 16-gon is pushed out so that it encloses the circle.
        float rr = r / std::cos(kPi / 16.f);
        hull.push_back(c + Vec2{std::cos(a) * rr, std::sin(a) * rr});
    }
}
} // namespace

Shape Circle(Vec2 centre, float radius) {
    Shape s;
    s.sdf = [centre, radius](Vec2 p) { return Length(p - centre) - radius; };
    AddRoundHull(s.hull, centre, radius);
    return s;
}

Shape Capsule(Vec2 a, Vec2 b, float radius) {
    Shape s;
    s.sdf = [a, b, radius](Vec2 p) {
        Vec2 pa = p - a, ba = b - a;
        float len2 = Dot(ba, ba);
        // Equal end points give h = 0, so the capsule becomes a circle around a.
        float h = len2 > 0.f ? std::clamp(Dot(pa, ba) / len2, 0.f, 1.f) : 0.f;
        return Length(pa - ba * h) - radius;
    };
    AddRoundHull(s.hull, a, radius);
    AddRoundHull(s.hull, b, radius);
    return s;
}

// Walks the +w side from u0 to u1 and returns along the -w side, which closes the outline. With
// steps = 2 and zero width at both ends this leaves four points. steps must be at least 1.
Shape Symmetric(float u0, float u1, const std::function<float(float)>& halfWidth, int steps) {
    std::vector<Vec2> pts;
    for (int i = 0; i <= steps; ++i) {
        float t = float(i) / float(steps);
        pts.push_back({u0 + (u1 - u0) * t, halfWidth(t)});
    }
    for (int i = steps; i >= 0; --i) {
        float t = float(i) / float(steps);
        float w = halfWidth(t);
        if (w <= 1e-4f && (i == 0 || i == steps)) continue;   // a point is not doubled
        pts.push_back({u0 + (u1 - u0) * t, -w});
    }
    return Polygon(std::move(pts));
}

Shape Ribbon(const std::function<Vec2(float)>& centre, const std::function<float(float)>& halfWidth, int steps) {
    std::vector<Vec2> left, right;
    for (int i = 0; i <= steps; ++i) {
        float t = float(i) / float(steps);
        float e = 1.f / float(steps) * 0.5f;
        Vec2 c = centre(t);
        // The tangent is a difference over half a step to each side, one-sided at the ends where t
        // is clamped. With 10 steps, t = 0 compares the centre at 0 and 0.05.
        Vec2 tangent = Normalize(centre(std::min(1.f, t + e)) - centre(std::max(0.f, t - e)));
        Vec2 n{-tangent.y, tangent.x};
        float w = halfWidth(t);
        left.push_back(c + n * w);
        right.push_back(c - n * w);
    }
    std::vector<Vec2> pts = left;
    // The right side is added backwards so that the outline runs round the ribbon instead of
    // crossing itself.
    for (auto it = right.rbegin(); it != right.rend(); ++it) pts.push_back(*it);
    return Polygon(std::move(pts));
}

Shape Union(const Shape& a, const Shape& b) {
    Shape s;
    // The functions are copied into the new shape, so a and b need not outlive it.
    Sdf fa = a.sdf, fb = b.sdf;
    s.sdf = [fa, fb](Vec2 p) { return std::min(fa(p), fb(p)); };
    s.hull = a.hull;
    s.hull.insert(s.hull.end(), b.hull.begin(), b.hull.end());
    return s;
}

Shape Subtract(const Shape& a, const Shape& b) {
    Shape s;
    Sdf fa = a.sdf, fb = b.sdf;
    s.sdf = [fa, fb](Vec2 p) { return std::max(fa(p), -fb(p)); };
    // Cutting cannot enlarge a, so its hull still bounds the result. Fitting therefore also counts
    // areas that b has removed.
    s.hull = a.hull;
    return s;
}

// ---- shading ----

Rgb Material::Shade(float tone) const {
    // Tone runs along a ramp: -1 is dark, 0 base, 1 light and 2 spec, with values beyond held at
    // the ends. A tone of 1.25 lies a quarter of the way from light to spec.
    if (tone < 0.f) return Mix(base, dark, std::min(1.f, -tone));
    if (tone <= 1.f) return Mix(base, light, tone);
    return Mix(light, spec, std::min(1.f, tone - 1.f));
}

// dir is given in the weapon's local axes and turned into image space, where the light is defined.
// The result is 1 when facing the light and -1 when facing away.
float Sample::Facing(Vec2 dir) const {
    Vec2 img = Normalize(axisU * dir.x + axisV * dir.y);
    return Dot(img, light);
}

namespace {

struct Box {
    float x0, y0, x1, y1;
    float Distance(Vec2 p) const {
        float dx = std::max({x0 - p.x, 0.f, p.x - x1});
        float dy = std::max({y0 - p.y, 0.f, p.y - y1});
        return std::sqrt(dx * dx + dy * dy);
    }
};

// Brightens without passing 1 as long as c is within 0 to 1: 0.5 screened with 0.5 gives 0.75.
Rgb Screen(Rgb c, Rgb add) {
    return {1.f - (1.f - c.r) * (1.f - Clamp01(add.r)), 1.f - (1.f - c.g) * (1.f - Clamp01(add.g)),
            1.f - (1.f - c.b) * (1.f - Clamp01(add.b))};
}

Rgb BackdropColor(const Backdrop& b, float x, float y) {
    Vec2 p{x, y};
    float rings = std::cos(2.f * kPi * Length(p - b.ringCentre) / b.ringPeriod);
    float ba = b.bandAngleDeg * kPi / 180.f;
    float bands = std::cos(2.f * kPi * (x * std::cos(ba) + y * std::sin(ba)) / b.bandPeriod);
    float vignette = Dot(p - Vec2{0.5f, 0.5f}, p - Vec2{0.5f, 0.5f});
    float hue = b.hue + b.hueSpan * (x - 0.5f) + 9.f * bands;
    float light = b.lightTop + (b.lightBottom - b.lightTop) * y + 0.025f * rings - 0.07f * vignette;
    float chroma = (b.chromaTop + (b.chromaBottom - b.chromaTop) * y) * (1.f + 0.1f * rings + 0.08f * bands);
    Rgb c = Oklch(light, chroma, hue);
    for (int i = 0; i < b.bokehCount; ++i) {
        // Centres range from -0.05 to 1.05, so discs may be cut by the border. Each property
        // hashes its own second index, so changing the count leaves the earlier discs in place.
        Vec2 centre{Hash(i, 1, b.seed) * 1.1f - 0.05f, Hash(i, 2, b.seed) * 1.1f - 0.05f};
        float r = 0.035f + 0.07f * Hash(i, 3, b.seed);
        float dist = Length(p - centre);
        // Past this distance the disc is zero and the rim has fallen to about exp(-10), so the
        // skip leaves no visible edge.
        if (dist > r + 0.02f) continue;
        float soft = 0.012f;
        float disc = 1.f - Smoothstep(r - soft, r + soft, dist);
        float rim = std::exp(-std::pow((dist - r + soft * 1.5f) / soft, 2.f));
        float k = (0.1f + 0.14f * Hash(i, 4, b.seed)) * (disc * 0.8f + rim * 0.5f);
        Rgb tint = Oklch(std::min(0.97f, light + 0.15f), chroma * 0.6f, hue + 20.f);
        c = {1.f - (1.f - c.r) * (1.f - tint.r * k), 1.f - (1.f - c.g) * (1.f - tint.g * k), 1.f - (1.f - c.b) * (1.f - tint.b * k)};
    }
    return c;
}

} // namespace

Image Render(const Picture& picture, int size) {
    const float S = float(size);
    const float unit = S / 512.f;   // effects are tuned at 512 px
    float th = picture.angleDeg * kPi / 180.f;
    // A and B are the image directions of the local axes, at right angles and of unit length.
    // Image y grows downwards, hence the minus: at 90 degrees A is (0, -1), straight up.
    Vec2 A{std::cos(th), -std::sin(th)};
    Vec2 B{std::sin(th), std::cos(th)};
    Vec2 L = Normalize({-0.75f, -1.f});

    // Fit the weapon's hull into the square.
    float bx0 = 1e30f, by0 = 1e30f, bx1 = -1e30f, by1 = -1e30f;
    for (const Part& part : picture.parts)
        for (Vec2 q : part.shape.hull) {
            Vec2 r = A * q.x + B * q.y;
            bx0 = std::min(bx0, r.x); by0 = std::min(by0, r.y);
            bx1 = std::max(bx1, r.x); by1 = std::max(by1, r.y);
        }
    // The longer side of the turned bounding box decides, so proportions hold. An extent of 4 x 1
    // with fill 0.9 at 512 px gives 115.2 px per unit. At least one part must supply hull points.
    float scale = picture.fill * S / std::max(bx1 - bx0, by1 - by0);
    Vec2 origin = Vec2{S * 0.5f, S * 0.5f} - Vec2{(bx0 + bx1) * 0.5f, (by0 + by1) * 0.5f} * scale;
    auto toImage = [&](Vec2 local) { return origin + (A * local.x + B * local.y) * scale; };
    auto toLocal = [&](Vec2 img) {
        Vec2 q = img - origin;
        return Vec2{Dot(q, A) / scale, Dot(q, B) / scale};
    };

    std::vector<Box> boxes;
    for (const Part& part : picture.parts) {
        Box b{1e30f, 1e30f, -1e30f, -1e30f};
        for (Vec2 q : part.shape.hull) {
            Vec2 r = toImage(q);
            b.x0 = std::min(b.x0, r.x); b.y0 = std::min(b.y0, r.y);
            b.x1 = std::max(b.x1, r.x); b.y1 = std::max(b.y1, r.y);
        }
        // The margin keeps the box test from clipping the half-covered pixels just outside an
        // edge.
        b.x0 -= 2.f; b.y0 -= 2.f; b.x1 += 2.f; b.y1 += 2.f;
        boxes.push_back(b);
    }

    // Distance to the weapon (or to its glowing parts), exact where it is below cutoff.
    auto unionDistance = [&](Vec2 img, float cutoff, bool glowingOnly) {
        float best = 1e30f;
        Vec2 local = toLocal(img);
        for (size_t i = 0; i < picture.parts.size(); ++i) {
            if (glowingOnly && !picture.parts[i].glows) continue;
            float lower = boxes[i].Distance(img);
            // The box encloses its part, so its cheap distance is a lower bound that spares the
            // sdf call for distant parts. A part beyond cutoff is recorded with that bound, so
            // callers still see a value above cutoff.
            if (lower > cutoff || lower > best) {
                best = std::min(best, std::max(lower, cutoff));
                continue;
            }
            best = std::min(best, picture.parts[i].shape.sdf(local) * scale);
        }
        return best;
    };

    const Vec2 shadowOffset = Vec2{10.f, 13.f} * unit;
    const Rgb shadowTint = Hex(0x2a2040);

    Image out;
    out.width = size;
    out.height = size;
    out.rgba.resize(size_t(size) * size_t(size) * 4);

    // The ground (backdrop, drop shadow, glow) is smooth, so it is evaluated once per 2 x 2 block.
    // Besides the time, this keeps the PNG small: repeated pixels and rows compress well.
    const int blocks = (size + 1) / 2;
    // The block count is rounded up so that an odd size still has ground for its last row and
    // column: 5 pixels need 3 blocks.
    std::vector<Rgb> ground(size_t(blocks) * size_t(blocks));
    for (int by = 0; by < blocks; ++by) {
        for (int bx = 0; bx < blocks; ++bx) {
            Vec2 p{float(bx) * 2.f + 1.f, float(by) * 2.f + 1.f};
            Rgb color = BackdropColor(picture.backdrop, p.x / S, p.y / S);

            // Looking up the point moved back by the offset makes the shadow fall down and to the
            // right, away from the light. The cutoff of 30 exceeds the 16 where the shadow ends.
            float ds = unionDistance(p - shadowOffset, 30.f * unit, false);
            float shadow = 0.38f * (1.f - Smoothstep(-16.f * unit, 16.f * unit, ds));
            color = Mix(color, color * shadowTint * 1.6f, shadow);

            if (picture.glow) {
                const Glow& g = *picture.glow;
                float d = unionDistance(p, g.radius * 6.f, true);
                if (d < g.radius * 6.f) {
                    float reach = d;
                    if (g.flicker > 0.f) {
                        float n = Fbm({p.x / (26.f * unit), p.y / (40.f * unit) + p.x / (90.f * unit)}, 4, 5);
                        // Noise above 0.35 pulls the point closer to the glow, lower noise pushes
                        // it away. With flicker 1, radius 10 and n = 0.6, reach drops by 5.5.
                        reach -= g.flicker * g.radius * 2.2f * (n - 0.35f);
                    }
                    float k = g.strength * std::exp(-std::max(reach, 0.f) / g.radius);
                    // Tint toward the glow colour, then lighten: an aura that shows on light and
                    // dark grounds alike.
                    color = Screen(Mix(color, g.color, 0.6f * k), g.color * (0.5f * k));
                }
            }
            ground[size_t(by) * size_t(blocks) + size_t(bx)] = color;
        }
    }

    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            Vec2 p{float(x) + 0.5f, float(y) + 0.5f};
            Rgb color = ground[size_t(y / 2) * size_t(blocks) + size_t(x / 2)];

            Vec2 local = toLocal(p);
            for (size_t i = 0; i < picture.parts.size(); ++i) {
                const Box& b = boxes[i];
                if (p.x < b.x0 || p.x > b.x1 || p.y < b.y0 || p.y > b.y1) continue;
                const Part& part = picture.parts[i];
                float d = part.shape.sdf(local) * scale;
                if (d >= 0.5f) continue;

                Sample s;
                s.local = local;
                s.image = p;
                s.d = d;
                s.px = 1.f / scale;
                s.axisU = A;
                s.axisV = B;
                s.light = L;
                // Pixels inwards from the inner side of the outline; negative within the outline
                // itself.
                float depth = -d - part.outline * unit;
                // The normal costs four more sdf calls, so it is found only near the edge, where
                // the bevel uses it. Deeper in, s.normal is not set here, so tone and paint
                // callbacks cannot count on it.
                if (depth < part.bevel * unit + 2.f) {
                    float h = 0.75f / scale;
                    float gx = part.shape.sdf(local + Vec2{h, 0.f}) - part.shape.sdf(local - Vec2{h, 0.f});
                    float gy = part.shape.sdf(local + Vec2{0.f, h}) - part.shape.sdf(local - Vec2{0.f, h});
                    // The differences are not divided by the step, as only the direction matters.
                    // It points outwards, because the distance grows that way.
                    s.normal = Normalize(A * gx + B * gy);
                }
                float tone = part.tone ? part.tone(s) : 0.f;
                // A slow wave of reflected light across the picture, so that no two tiles of a
                // broad flat surface look the same.
                tone += part.sheen * std::sin((p.x * 0.8f + p.y * 0.6f) / (38.f * unit));
                // The bevel weight is 1 at the outline and 0 at bevel depth, brightening edges
                // that face the light and darkening the opposite ones. Testing bevel first also
                // keeps Smoothstep from getting equal edges.
                if (part.bevel > 0.f && depth > -1.f) {
                    float w = 1.f - Smoothstep(0.f, part.bevel * unit, depth);
                    tone += part.bevelStrength * Dot(s.normal, L) * w;
                }
                if (part.groove > 0.f) {
                    float g = part.groove * unit;
                    // Darkens a thin line at groove depth; the next step lightens the strip
                    // between that line and the outline.
                    tone -= 0.6f * std::exp(-std::pow((depth - g) / (0.9f * unit), 2.f));
                    tone += part.grooveLight * (1.f - Smoothstep(g - 0.8f, g + 0.8f, depth));
                }
                Rgb fill = part.paint ? part.paint(s, tone) : part.material.Shade(tone);
                Rgb ink = Mix(Hex(0x1b1424), part.material.dark * 0.5f, 0.3f);
                // Emission fades the outline into the fill; at 1 no separate ink is left.
                ink = Mix(ink, fill, part.emission);
                float inner = Clamp01(0.5f - (d + part.outline * unit));
                Rgb c = Mix(ink, fill, inner);
                // Coverage of the pixel by the edge: full at d = -0.5, half at 0 and none at 0.5,
                // which is why larger distances were skipped above.
                color = Mix(color, c, Clamp01(0.5f - d));
            }

            for (const Sparkle& sp : picture.sparkles) {
                Vec2 q = p - toImage(sp.local);
                // This size hides the image size within the loop and is the reach of the rays in
                // pixels.
                float size = sp.size * unit;
                if (std::abs(q.x) > size || std::abs(q.y) > size) continue;
                // The lower limit keeps the rays from becoming too thin to see in small pictures.
                float w = std::max(0.8f, size * 0.07f);
                float ax = std::max(0.f, 1.f - std::abs(q.x) / size), ay = std::max(0.f, 1.f - std::abs(q.y) / size);
                float star = std::exp(-std::abs(q.y) / w) * ax * ax + std::exp(-std::abs(q.x) / w) * ay * ay;
                float core = std::exp(-Dot(q, q) / (size * size * 0.02f));
                color = Screen(color, sp.color * (sp.strength * std::min(1.f, star + core)));
            }

            for (const Ember& em : picture.embers) {
                Vec2 q = p - toImage(em.local);
                float r = em.radius * unit;
                float dist = Length(q);
                // At six radii the halo is down to 0.35 * exp(-4), below 0.01, so stopping there
                // is hardly visible.
                if (dist > r * 6.f) continue;
                float k = 1.f - Smoothstep(r * 0.4f, r * 1.2f, dist);
                k += 0.35f * std::exp(-dist / (r * 1.5f));
                color = Screen(color, em.color * std::min(1.f, k));
            }

            uint8_t* px = &out.rgba[(size_t(y) * size_t(size) + size_t(x)) * 4];
            // Colours may have left 0 to 1 on the way, so they are clamped before rounding to fit
            // a byte.
            px[0] = uint8_t(std::lround(Clamp01(color.r) * 255.f));
            px[1] = uint8_t(std::lround(Clamp01(color.g) * 255.f));
            px[2] = uint8_t(std::lround(Clamp01(color.b) * 255.f));
            px[3] = 255;
        }
    }
    return out;
}

} // namespace pictures
