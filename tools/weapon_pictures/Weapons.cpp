/*
 * Builds the list of weapon pictures that Render later draws: six weapons, each in three variants.
 * The code draws nothing itself; it fills Picture structures with shapes, materials and shading
 * callbacks in the weapon's (u, v) frame. Small tone functions turn one Sample into a brightness,
 * and the builders add them together inside lambdas stored in each Part. Parts are pushed back to
 * front, so push order decides what covers what, and GlowFrom addresses parts by that same order.
 * Scattered sparkles and embers come from Hash with fixed seeds, so every run builds the same
 * pictures.
 */
#include "Weapons.h"

#include <algorithm>
#include <cmath>

namespace pictures {

namespace {

constexpr float kPi = 3.14159265358979f;

// The argument order follows Material's fields, because the braces fill them by position. Hex is
// not constexpr, so the palette below is filled during static initialisation; a static initialiser
// elsewhere must not rely on these constants being ready.
Material M(uint32_t base, uint32_t light, uint32_t dark, uint32_t spec = 0xffffff) {
    return {Hex(base), Hex(light), Hex(dark), Hex(spec)};
}

// ---- materials ----
const Material kSteel = M(0xa3aebd, 0xeef3f8, 0x4e5868);
const Material kDarkIron = M(0x5d6270, 0x9aa1b0, 0x2a2d36, 0xe0e6ee);
const Material kGold = M(0xe3a532, 0xffe27a, 0x8e4f10, 0xfff6d0);
const Material kPaleGold = M(0xe6cd80, 0xfff4c8, 0x98762c);
const Material kBronze = M(0xc2793a, 0xf0b57a, 0x6a3514, 0xffe8cc);
const Material kWood = M(0x9c6236, 0xd19a63, 0x573018, 0xf0c89a);
const Material kDarkWood = M(0x5e3a26, 0x8e6040, 0x2e1a10, 0xc09070);
const Material kPaleWood = M(0xc9a77c, 0xefd9b8, 0x7d5f3e, 0xfff2dc);
const Material kLeather = M(0x6f4328, 0xa06a44, 0x36200f, 0xd8a070);
const Material kRedLeather = M(0xa52a33, 0xe0605a, 0x55101a, 0xffb0a0);
const Material kBlueLeather = M(0x2d4d9e, 0x6688dd, 0x14204e, 0xb8ccff);
const Material kPurpleLeather = M(0x4e2a6e, 0x8558b0, 0x22103a, 0xc8a8e8);
const Material kCharcoal = M(0x3a3338, 0x66595e, 0x17121a, 0x9a8a90);
const Material kRuby = M(0xe0213d, 0xff8c9c, 0x6e0716);
const Material kSapphire = M(0x2a66e0, 0x8cc0ff, 0x0d2470);
const Material kEmeraldGem = M(0x1caa57, 0x8ff0b2, 0x08502a);
const Material kAmethyst = M(0x9b52d8, 0xdcb0ff, 0x45177a);
const Material kCrystal = M(0x58cdef, 0xd6f8ff, 0x1b6fa3);
const Material kIce = M(0x9fd8f2, 0xf2fdff, 0x4582bd);
const Material kEmerald = M(0x2fbf6a, 0xb0ffcc, 0x0b5a30);
const Material kFire = M(0xff6f1a, 0xffd75a, 0xa8200b, 0xfff4c0);
const Material kObsidian = M(0x3b3040, 0x6c5e72, 0x18111c, 0xa898b0);
const Material kCloth = M(0xd8323a, 0xff7a6a, 0x7a0e18, 0xffc0b0);

// ---- tones ----

float Gauss(float x) { return std::exp(-x * x); }

// Two flat facets meeting along v = ridge: the facet turned to the light is lighter.
float Ridge(const Sample& s, float ridge, float strength) {
    // Runs from -1 to 1 within 1.2 pixels either side of the ridge, so the step between the facets
    // stays a smooth line at any picture size. Half of that distance, 0.6 pixels past the ridge,
    // gives t = 0.5.
    float t = std::clamp((s.local.y - ridge) / (1.2f * s.px), -1.f, 1.f);
    // The +v side gets strength times how much +v faces the light and the -v side gets the
    // negative, so the two facets swap when the light changes side.
    return strength * t * s.Facing({0.f, 1.f});
}

// A round bar along u (haft, grip) or along v (guard), centred on c with radius r.
float Cylinder(const Sample& s, float c, float r, bool alongU = true) {
    // Position across the bar in radii, -1 at one edge and 1 at the other. The bar's own direction
    // drops out: a haft along u is measured in v, a guard along v is measured in u, and c must be
    // given in that same coordinate.
    float x = std::clamp(((alongU ? s.local.y : s.local.x) - c) / r, -1.f, 1.f);
    float face = s.Facing(alongU ? Vec2{0.f, 1.f} : Vec2{1.f, 0.f});
    // The highlight sits 0.45 radii off the centre line, on whichever side faces the light.
    float spot = 0.45f * (face < 0.f ? -1.f : 1.f);
    // A broad light-to-dark ramp plus a narrow highlight. With face = 0.7 and x = 0.45 the ramp
    // gives 0.24 and the highlight its full 1.1, so the tone is about 1.34 and reaches into the
    // specular range.
    return 0.75f * x * face + 1.1f * Gauss((x - spot) / 0.2f);
}

// A ball or domed gem centred on c.
float Sphere(const Sample& s, Vec2 c, float r) {
    Vec2 o = s.local - c;
    // The offset is turned from the weapon frame into image space, because the light direction is
    // an image direction, and scaled so that the rim has length 1.
    Vec2 n = (s.axisU * o.x + s.axisV * o.y) * (1.f / r);
    // Offset from the highlight's centre, which lies half a radius from the middle toward the
    // light.
    Vec2 h = n - s.light * 0.5f;
    // The highlight falls to 1/e at 0.2 radii from its centre, since 0.2 squared is 0.04. With a
    // light vector of length 1 the tone peaks there at 0.8 * 0.5 + 1.4 = 1.8.
    return 0.8f * Dot(n, s.light) + 1.4f * std::exp(-Dot(h, h) / 0.04f);
}

// A flat plate lit a little more on its side toward the light.
float Flat(const Sample& s, Vec2 c, float extent, float strength = 0.35f) {
    Vec2 o = s.local - c;
    Vec2 img = s.axisU * o.x + s.axisV * o.y;
    // A linear ramp through zero at c. It reaches plus or minus strength at extent weapon units
    // along the light direction and stays there, so extent should be about the plate's half size.
    return strength * std::clamp(Dot(img, s.light) / extent, -1.f, 1.f);
}

// Diagonal grooves of a leather or cord wrap.
float Wrap(const Sample& s, float period, float slant) {
    // Phase within one turn of the wrap, with the groove where it wraps round. Slant shears the
    // stripes across v, and its sign chooses which way they lean.
    float f = Fract((s.local.x + slant * s.local.y) / period);
    // Distance to the nearest groove in pixels. The gap along u is divided by sqrt(1 + slant *
    // slant) to make it perpendicular to the stripe, then by px. With period 15, slant 0.7 and f =
    // 0.1 that is 1.5 units along u and about 1.23 across the groove.
    float dist = std::min(f, 1.f - f) * period / s.px / std::sqrt(1.f + slant * slant);
    // Because dist is in pixels, the dark groove keeps its width whatever the scale. The sine
    // lightens one half of each turn and darkens the other, which makes the cord look raised.
    return -0.7f * (1.f - Smoothstep(0.6f, 2.2f, dist)) + 0.15f * std::sin(f * 2.f * kPi);
}

// Wood grain along u.
float Grain(const Sample& s, int seed) {
    // The noise is stretched 60 units along u but only 4 across v, so its blobs become streaks 15
    // times longer than wide. Different seeds give each haft its own grain.
    float n = Fbm({s.local.x / 60.f, s.local.y / 4.f}, 3, seed);
    return 0.35f * (n - 0.5f);
}

// A bright streak across a blade, where it mirrors the sky.
float Gleam(const Sample& s, float u, float width) { return 0.55f * Gauss((s.local.x - u) / width); }

// Crystal facets: chevrons across the blade, each with its own tone, bright along the seams.
float Facets(const Sample& s, float period, float slant, int seed) {
    // Using |v| mirrors the pattern about the centre line. A seam lies at u = n * period + slant *
    // |v|, so a positive slant gives chevrons that point to the pommel and open toward the tip. At
    // u = 100, v = -20 with period 38 and slant 0.9, k = 82 / 38 = 2.16: cell 2, six units past
    // its seam.
    float k = (s.local.x - slant * std::abs(s.local.y)) / period;
    // Rounding down, not toward zero, keeps cells the same size on both sides of u = 0, which
    // matters for pommels at negative u.
    float cell = std::floor(k);
    float f = k - cell;
    // The two halves of a chevron hash with a different side, so they get separate tones and the
    // centre line shows as an edge.
    float side = s.local.y < 0.f ? 0.f : 1.f;
    float tone = (Hash(int(cell), int(side), seed) - 0.5f) * 0.9f;
    // Perpendicular distance to the nearest seam in pixels, worked out the same way as in Wrap.
    float dist = std::min(f, 1.f - f) * period / s.px / std::sqrt(1.f + slant * slant);
    return tone + 0.9f * (1.f - Smoothstep(0.4f, 1.6f, dist));
}

// A jittered cell pattern: distance (weapon units) to the nearest seam, and a 0..1 value per cell.
struct CellHit {
    float edge;
    float id;
};

// Each grid square holds one seed point, and a pixel belongs to the nearest seed among its own
// square and the eight around it. The second pass then measures how far the pixel is from the
// border with each other seed. cell is the grid pitch in weapon units and must not be zero.
CellHit Cells(Vec2 p, float cell, int seed) {
    Vec2 q = p * (1.f / cell);
    // Rounded down so that squares at negative coordinates are as wide as the others.
    int ix = int(std::floor(q.x)), iy = int(std::floor(q.y));
    Vec2 seeds[9];
    int n = 0, nearest = 0, nx = 0, ny = 0;
    float f1 = 1e9f;
    for (int j = -1; j <= 1; ++j)
        for (int i = -1; i <= 1; ++i) {
            int cx = ix + i, cy = iy + j;
            // Seeds stay between 0.15 and 0.85 of their square. Two seeds are therefore at least
            // 0.3 apart, which keeps the division by their distance in the second pass away from
            // zero. The x and y jitter use different hash seeds so they do not move together.
            Vec2 c{float(cx) + 0.15f + 0.7f * Hash(cx, cy, seed), float(cy) + 0.15f + 0.7f * Hash(cx, cy, seed + 1)};
            float d = Length(q - c);
            // Keeps the index into seeds for the second pass and the grid square for the cell's
            // id; the id must come from the square, since the index changes as the pixel moves.
            if (d < f1) { f1 = d; nearest = n; nx = cx; ny = cy; }
            seeds[n++] = c;
        }
    // Distance to the bisector between the nearest seed and each other one.
    float edge = 1e9f;
    for (int k = 0; k < n; ++k) {
        if (k == nearest) continue;
        Vec2 dc = seeds[k] - seeds[nearest];
        float l = Length(dc);
        // Projects the vector from the midpoint of the two seeds onto the line joining them. The
        // result is the distance to their bisector, which is the seam, and not the distance to the
        // other seed.
        float dist = Dot(q - (seeds[nearest] + seeds[k]) * 0.5f, dc * (1.f / l));
        edge = std::min(edge, std::abs(dist));
    }
    // The edge is scaled back from grid squares to weapon units. The id uses seed + 2 so that a
    // cell's tone is independent of where its point was placed.
    return {edge * cell, Hash(nx, ny, seed + 2)};
}

// Crystal shards: cells of different tone with bright seams.
float Shards(const Sample& s, float cell, int seed) {
    CellHit h = Cells(s.local, cell, seed);
    // The cell id sets a flat tone from -0.45 to 0.45, and the seam adds up to 0.9 on top. The
    // seam distance is divided by px, so seams stay about as thin in pixels however large cell is.
    return (h.id - 0.5f) * 0.9f + 0.9f * (1.f - Smoothstep(0.4f, 1.6f, h.edge / s.px));
}

// Only the listed parts cast the picture's glow.
void GlowFrom(Picture& pic, std::initializer_list<size_t> parts) {
    // Parts glow by default, so all are switched off before the listed ones are switched on. Call
    // it after the last push: parts added later would glow again. The indices are push positions
    // and are not range checked, so inserting a part earlier in a builder means updating its list.
    for (Part& p : pic.parts) p.glows = false;
    for (size_t i : parts) pic.parts[i].glows = true;
}

// Leaves every field but shape, material and tone at Part's defaults; builders adjust the rest on
// a local Part or through parts.back() before the next push. The tone callback outlives the
// builder that made it, so its lambda must capture locals by value, never by reference.
Part MakePart(Shape shape, Material m, ToneFn tone = {}) {
    Part p;
    p.shape = std::move(shape);
    p.material = m;
    p.tone = std::move(tone);
    return p;
}

// The same centre and radius go to the outline and to Sphere, which keeps the highlight inside the
// ball. The bevel is weakened because Sphere already shades toward the rim.
Part Ball(Vec2 c, float r, Material m) {
    Part p = MakePart(Circle(c, r), m, [c, r](const Sample& s) { return Sphere(s, c, r); });
    p.bevelStrength = 0.2f;
    return p;
}

// The corners are pulled in by round and the same radius is handed to Polygon, so growing the
// inset outline by that radius brings the edges back to the requested bounds. round must be less
// than half the shorter side, or the corners cross over.
Shape Rect(float u0, float u1, float v0, float v1, float round = 0.f) {
    return Polygon({{u0 + round, v0 + round}, {u1 - round, v0 + round}, {u1 - round, v1 - round}, {u0 + round, v1 - round}},
                   round);
}

// Quadratic Bezier.
Vec2 Bez(Vec2 a, Vec2 b, Vec2 c, float t) { return a * ((1 - t) * (1 - t)) + b * (2 * (1 - t) * t) + c * (t * t); }

void AddBez(std::vector<Vec2>& pts, Vec2 a, Vec2 b, Vec2 c, int steps) {
    // Stops one step short of c, so curves can be chained without a doubled point where one ends
    // and the next begins. The caller has to add the very last point itself, as AxeBit does.
    for (int i = 0; i < steps; ++i) pts.push_back(Bez(a, b, c, float(i) / float(steps)));
}

// Mirror a shape's outline across v = 0.
std::vector<Vec2> MirrorV(const std::vector<Vec2>& pts) {
    // Mirroring reverses the direction in which an outline runs, so the points are also read
    // backwards. That keeps the winding and lets the result be appended to the original to close a
    // symmetric outline. Points with v = 0 map onto themselves and must be left out first when
    // appending.
    std::vector<Vec2> out;
    for (auto it = pts.rbegin(); it != pts.rend(); ++it) out.push_back({it->x, -it->y});
    return out;
}

// A blade of fire: white-hot along the middle, through yellow and orange to red at the edges,
// with the facets' shading kept faintly so it still reads as a blade.
PaintFn Flame(std::function<float(float)> halfWidthAtU) {
    // Returns a paint callback that holds its own copy of the width function, as the picture is
    // painted long after the builder has returned.
    return [halfWidthAtU](const Sample& s, float tone) {
        // Beyond the blade's ends the width function may return 0, and the floor of one unit keeps
        // the next division finite.
        float hw = std::max(1.f, halfWidthAtU(s.local.x));
        // 0 on the centre line and 1 at the blade's edge, wherever along the blade the pixel lies,
        // so the flame colours narrow with the tip.
        float q = std::abs(s.local.y) / hw;
        float n = Fbm({s.local.x / 26.f, std::abs(s.local.y) / 9.f}, 3, 11);
        // With noise at its middle value, the centre line gives 1.05, clamped to white, and the
        // edge gives 0.05, almost pure red. The noise shifts this by up to about 0.25 either way,
        // which makes the colour borders ragged.
        float heat = Clamp01(1.05f - q + 0.5f * (n - 0.5f));
        const Rgb red = Hex(0xc41c0c), orange = Hex(0xff6a14), yellow = Hex(0xffc83a), white = Hex(0xfff8d6);
        // Three blends laid end to end, with the limits 0.35 and 0.7 shared so that the colour has
        // no jump. A heat of 0.5 lies (0.5 - 0.35) / 0.35 = 0.43 of the way from orange to yellow.
        Rgb c = heat < 0.35f   ? Mix(red, orange, heat / 0.35f)
                : heat < 0.7f  ? Mix(orange, yellow, (heat - 0.35f) / 0.35f)
                               : Mix(yellow, white, (heat - 0.7f) / 0.3f);
        // The tone only scales brightness, by 22 percent per unit, so a tone of 1 multiplies by
        // 1.22. The clamp on the next line is needed because the white end would then exceed 1.
        float k = 1.f + 0.22f * tone;
        return Rgb{Clamp01(c.r * k), Clamp01(c.g * k), Clamp01(c.b * k)};
    };
}

// The picture's ground: a hue sweep from left to right, lighter at the top, soft rings around
// ringCentre and bands at bandAngle. Elemental pictures that glow sit on a darker ground.
Backdrop Ground(float hue, Vec2 ringCentre, float bandAngle, bool dark = false) {
    Backdrop b;
    b.hue = hue;
    b.hueSpan = 190.f;
    b.lightTop = dark ? 0.8f : 0.86f;
    b.lightBottom = dark ? 0.55f : 0.6f;
    b.chromaTop = 0.1f;
    b.chromaBottom = 0.14f;
    b.ringCentre = ringCentre;
    b.ringPeriod = 0.2f;
    b.bandAngleDeg = bandAngle;
    b.bandPeriod = 0.31f;
    // Derives the disc layout from the other arguments, so it repeats from run to run but differs
    // between pictures. Hue 40 with rings at (0.85, 0.2) gives 280 + 850 + 20 = 1150. Changing the
    // hue or the ring centre therefore moves the discs as well.
    b.seed = int(hue * 7.f + ringCentre.x * 1000.f + ringCentre.y * 100.f);
    return b;
}

// ---- weapons ----
// Each builder lays its weapon out along +u from pommel to tip; Render fits and turns it.

struct BladeSpec {
    // The blade's start and tip along u. They must differ, because BladeHalfWidthAt divides by
    // their difference.
    float u0, u1;
    std::function<float(float)> hw;   // half width over t = 0..1
};

// Undoes the mapping that Symmetric applies, from u back to t, so that shading can ask for the
// width at a pixel. The Sword blade runs from 0 to 470, so u = 235 gives t = 0.5 and a half width
// of 23.01. Outside the blade the result is 0.
float BladeHalfWidthAt(const BladeSpec& b, float u) {
    float t = (u - b.u0) / (b.u1 - b.u0);
    if (t < 0.f || t > 1.f) return 0.f;
    return b.hw(t);
}

// Variants 1 and 2 are tested by number and any other value builds the third. The blade outline is
// shared; each branch adds its own name, ground, parts and sparkles.
Picture Dagger(int variant) {
    Picture pic;
    pic.fill = 0.8f;
    // A short, broad blade tapering to its point.
    BladeSpec blade{0.f, 250.f, [](float t) { return 40.f * std::pow(1.f - std::pow(t, 1.8f), 0.8f) + 0.01f; }};
    // The half width falls from 40.01 at the guard to 0.01 at the tip. The small constant keeps it
    // above zero there, so the two sides do not fall on the same point.
    Shape bladeShape = Symmetric(blade.u0, blade.u1, blade.hw);

    if (variant == 1) {
        pic.name = "Dagger1";
        pic.backdrop = Ground(40.f, {0.85f, 0.2f}, 120.f);
        pic.parts.push_back(MakePart(bladeShape, kSteel, [](const Sample& s) {
            return Ridge(s, 0.f, 0.42f) + Gleam(s, 150.f, 22.f);
        }));
        // Pushed after the blade, so the guard covers the blade's square lower end at u = 0. The
        // bar reaches from u = -19 to 3, and the grip below ends exactly at -19.
        pic.parts.push_back(MakePart(Capsule({-8.f, -70.f}, {-8.f, 70.f}, 11.f), kBronze,
                                     [](const Sample& s) { return Cylinder(s, -8.f, 11.f, false); }));
        pic.parts.push_back(Ball({-8.f, -78.f}, 15.f, kBronze));
        pic.parts.push_back(Ball({-8.f, 78.f}, 15.f, kBronze));
        // The half width swells from 12 at the ends to 15 in the middle. Cylinder is given that
        // largest value as its radius, so the shading spans the full width at the widest point.
        pic.parts.push_back(MakePart(Symmetric(-128.f, -19.f, [](float t) { return 12.f + 3.f * std::sin(kPi * t); }),
                                     kLeather, [](const Sample& s) { return Cylinder(s, 0.f, 15.f) + Wrap(s, 15.f, 0.7f); }));
        pic.parts.push_back(Ball({-146.f, 0.f}, 22.f, kBronze));
        pic.sparkles.push_back({{205.f, -8.f}, 26.f, Hex(0xffffff), 0.9f});
    } else if (variant == 2) {
        pic.name = "Dagger2";
        pic.backdrop = Ground(265.f, {0.15f, 0.8f}, 150.f);
        pic.parts.push_back(MakePart(bladeShape, kPaleGold, [](const Sample& s) {
            return Ridge(s, 0.f, 0.45f) + Gleam(s, 120.f, 26.f);
        }));
        // Quillons sweeping forward toward the blade.
        pic.parts.push_back(MakePart(Ribbon([](float t) {
                                                // Turns t from 0..1 into x from -1..1 across the
                                                // guard. The arms leave the middle at u = -10 and
                                                // curve forward to u = 24 at v = 86 and -86, where
                                                // the two gold balls cap them.
                                                float x = 2.f * t - 1.f;
                                                return Vec2{-10.f + 34.f * x * x, 86.f * x};
                                            },
                                            [](float t) { return 12.f - 5.f * std::abs(2.f * t - 1.f); }),
                                     kGold, [](const Sample& s) { return Flat(s, {0.f, 0.f}, 90.f) + 0.2f; }));
        pic.parts.push_back(Ball({24.f, -86.f}, 10.f, kGold));
        pic.parts.push_back(Ball({24.f, 86.f}, 10.f, kGold));
        pic.parts.push_back(MakePart(Polygon({{-28.f, 0.f}, {-8.f, -24.f}, {12.f, 0.f}, {-8.f, 24.f}}, 3.f), kGold,
                                     [](const Sample& s) { return Ridge(s, 0.f, 0.3f) + 0.2f; }));
        pic.parts.push_back(Ball({-8.f, 0.f}, 11.f, kRuby));
        pic.parts.push_back(MakePart(Symmetric(-128.f, -30.f, [](float t) { return 11.f + 3.f * std::sin(kPi * t); }),
                                     kRedLeather, [](const Sample& s) { return Cylinder(s, 0.f, 14.f) + Wrap(s, 12.f, -0.8f); }));
        pic.parts.push_back(MakePart(Rect(-136.f, -124.f, -16.f, 16.f, 3.f), kGold,
                                     [](const Sample& s) { return Cylinder(s, 0.f, 16.f); }));
        pic.parts.push_back(MakePart(Polygon({{-136.f, -20.f}, {-176.f, 0.f}, {-136.f, 20.f}}, 4.f), kGold,
                                     [](const Sample& s) { return Ridge(s, 0.f, 0.35f) + 0.1f; }));
        pic.parts.push_back(Ball({-150.f, 0.f}, 8.f, kRuby));
        pic.sparkles.push_back({{-8.f, -4.f}, 30.f, Hex(0xfff4dc), 0.9f});
        pic.sparkles.push_back({{190.f, 6.f}, 22.f, Hex(0xffffff), 0.8f});
    } else {
        pic.name = "Dagger3";
        pic.backdrop = Ground(130.f, {0.8f, 0.85f}, 30.f);
        pic.glow = Glow{Hex(0xc07aff), 18.f, 0.55f, 0.f};
        pic.parts.push_back(MakePart(bladeShape, kAmethyst, [](const Sample& s) {
            return Ridge(s, 0.f, 0.35f) + Facets(s, 38.f, 0.9f, 3);
        }));
        // back() is still the blade here, so this has to come before the next push.
        pic.parts.back().emission = 0.15f;
        // A crescent guard whose points reach up along the blade.
        pic.parts.push_back(MakePart(Ribbon([](float t) {
                                                // The centre line rises from u = -10 in the middle
                                                // to 52 at both ends while the half width shrinks
                                                // from 16.5 to 1.5, which turns a plain ribbon into
                                                // a crescent.
                                                float x = 2.f * t - 1.f;
                                                return Vec2{-10.f + 62.f * std::pow(std::abs(x), 2.f), 84.f * x};
                                            },
                                            [](float t) { return 1.5f + 15.f * std::pow(1.f - std::abs(2.f * t - 1.f), 0.8f); }, 60),
                                     kDarkIron, [](const Sample& s) { return Flat(s, {0.f, 0.f}, 80.f) + Ridge(s, 0.f, 0.2f); }));
        pic.parts.push_back(Ball({-8.f, 0.f}, 11.f, kAmethyst));
        pic.parts.push_back(MakePart(Symmetric(-126.f, -22.f, [](float t) { return 11.f + 2.5f * std::sin(kPi * t); }),
                                     kPurpleLeather, [](const Sample& s) { return Cylinder(s, 0.f, 14.f) + Wrap(s, 13.f, 0.6f); }));
        pic.parts.push_back(MakePart(Polygon({{-126.f, -16.f}, {-168.f, 0.f}, {-126.f, 16.f}, {-116.f, 0.f}}, 2.f), kAmethyst,
                                     [](const Sample& s) { return Facets(s, 14.f, 1.2f, 9); }));
        // Part 0 is the blade, so the guard, grip and pommel do not cast the purple halo.
        GlowFrom(pic, {0});
        pic.sparkles.push_back({{220.f, -6.f}, 30.f, Hex(0xf4e0ff), 1.f});
        pic.sparkles.push_back({{80.f, -70.f}, 16.f, Hex(0xe8ccff), 0.8f});
        pic.sparkles.push_back({{40.f, 60.f}, 12.f, Hex(0xe8ccff), 0.7f});
        pic.sparkles.push_back({{-150.f, -40.f}, 12.f, Hex(0xe8ccff), 0.7f});
    }
    return pic;
}

// Builds one blade and one fuller shader for the variants to share. The third variant takes only
// the blade, because its flame paint replaces the steel look.
Picture Sword(int variant) {
    Picture pic;
    pic.fill = 0.88f;
    BladeSpec blade{0.f, 470.f, [](float t) {
                        float w = 25.f - 4.f * t;
                        // The blade narrows only slightly until t = 0.84 and then closes to the
                        // point. The factor starts at 1, so there is no step where the taper
                        // begins; at t = 0.92 it is 0.5 to the power 0.85, about 0.55, which
                        // leaves a half width near 11.8. The max stops rounding from handing pow a
                        // negative base.
                        if (t > 0.84f) w *= std::pow(std::max(0.f, 1.f - (t - 0.84f) / 0.16f), 0.85f);
                        return w + 0.01f;
                    }};
    Shape bladeShape = Symmetric(blade.u0, blade.u1, blade.hw, 64);
    // Captures a copy of the blade because Flame keeps this function inside the picture after
    // Sword has returned.
    auto hwAt = [blade](float u) { return BladeHalfWidthAt(blade, u); };
    // Fuller: a groove down the middle of the blade, shaded against the light.
    auto fuller = [](const Sample& s, float u0, float u1, float w) {
        // An early way out for pixels well beyond the groove; the fades on the next line have
        // already reached zero 2 units past either end.
        if (s.local.x < u0 - 10.f || s.local.x > u1 + 10.f) return 0.f;
        // Fades the groove in and out along u over 14 units, so it has no hard ends. The product
        // is 1 only between the two fades.
        float end = Smoothstep(u0 - 2.f, u0 + 12.f, s.local.x) * (1.f - Smoothstep(u1 - 12.f, u1 + 2.f, s.local.x));
        float a = std::abs(s.local.y);
        float inside = 1.f - Smoothstep(w - s.px, w + s.px, a);
        // Changes sign across the centre line over 1.2 pixels each way, like the step in Ridge. It
        // is then used with the opposite sign, which makes the surface look hollow.
        float wallSide = std::clamp(s.local.y / (1.2f * s.px), -1.f, 1.f);
        // Inside the groove the facets turn the other way; its lips catch a line of light.
        float t = inside * (-0.8f * wallSide * s.Facing({0.f, 1.f}) - 0.25f);
        // A bright line about 1.5 pixels wide to either side of |v| = w, on both walls because a
        // is an absolute value.
        float lip = Gauss((a - w) / (1.5f * s.px));
        return end * (t + 0.45f * lip);
    };

    if (variant == 1) {
        pic.name = "Sword1";
        pic.backdrop = Ground(20.f, {0.18f, 0.18f}, 135.f);
        pic.parts.push_back(MakePart(bladeShape, kSteel, [fuller](const Sample& s) {
            // The blade's own ridge is switched off in the strip |v| <= 6 up to u = 330, so it
            // does not cancel the reversed shading of the groove. The 6 has to match the width
            // passed to fuller, and 330 must stay beyond the groove's end at 320.
            return Ridge(s, 0.f, 0.42f) * (std::abs(s.local.y) > 6.f || s.local.x > 330.f ? 1.f : 0.f) +
                   fuller(s, 8.f, 320.f, 6.f) + Gleam(s, 250.f, 26.f);
        }));
        pic.parts.push_back(MakePart(Capsule({-10.f, -84.f}, {-10.f, 84.f}, 11.f), kDarkIron,
                                     [](const Sample& s) { return Cylinder(s, -10.f, 11.f, false); }));
        pic.parts.push_back(MakePart(Rect(-26.f, 6.f, -20.f, 20.f, 4.f), kDarkIron,
                                     [](const Sample& s) { return Flat(s, {-10.f, 0.f}, 20.f) + 0.15f; }));
        pic.parts.push_back(MakePart(Symmetric(-122.f, -26.f, [](float t) { return 12.f + 2.f * std::sin(kPi * t); }),
                                     kLeather, [](const Sample& s) { return Cylinder(s, 0.f, 14.f) + Wrap(s, 13.f, 0.7f); }));
        // Made with MakePart rather than Ball, so the pommel has Sphere's shading but keeps the
        // stronger default bevel.
        pic.parts.push_back(MakePart(Circle({-140.f, 0.f}, 21.f), kDarkIron,
                                     [](const Sample& s) { return Sphere(s, {-140.f, 0.f}, 21.f); }));
        pic.parts.push_back(Ball({-140.f, 0.f}, 9.f, kSteel));
        pic.sparkles.push_back({{430.f, -4.f}, 26.f, Hex(0xffffff), 0.9f});
    } else if (variant == 2) {
        pic.name = "Sword2";
        pic.backdrop = Ground(250.f, {0.85f, 0.15f}, 20.f);
        pic.parts.push_back(MakePart(bladeShape, kSteel, [fuller](const Sample& s) {
            return Ridge(s, 0.f, 0.42f) * (std::abs(s.local.y) > 6.f || s.local.x > 330.f ? 1.f : 0.f) +
                   fuller(s, 8.f, 320.f, 6.f) + Gleam(s, 200.f, 30.f);
        }));
        // Gold inlay in the fuller.
        Part inlay = MakePart(Rect(14.f, 150.f, -3.5f, 3.5f, 3.f), kGold, [](const Sample& s) { return Cylinder(s, 0.f, 4.f); });
        // The strip is only 7 units across, so at small sizes the default outline and bevel could
        // cover most of the gold. It is kept thin here, and the bevel is turned off.
        inlay.outline = 1.2f;
        inlay.bevel = 0.f;
        pic.parts.push_back(inlay);
        // Guard arms drooping toward the grip.
        pic.parts.push_back(MakePart(Ribbon([](float t) {
                                                // The same parabola as in Dagger but with a minus
                                                // sign: the arms go from u = -6 in the middle back
                                                // to -28 at the ends, widening from 11 to 14, and
                                                // the end balls are placed to match.
                                                float x = 2.f * t - 1.f;
                                                return Vec2{-6.f - 22.f * x * x, 92.f * x};
                                            },
                                            [](float t) { return 11.f + 3.f * std::abs(2.f * t - 1.f); }),
                                     kGold, [](const Sample& s) { return Flat(s, {0.f, 0.f}, 90.f) + 0.15f; }));
        pic.parts.push_back(Ball({-28.f, -94.f}, 13.f, kGold));
        pic.parts.push_back(Ball({-28.f, 94.f}, 13.f, kGold));
        pic.parts.push_back(MakePart(Polygon({{-30.f, 0.f}, {-6.f, -26.f}, {22.f, 0.f}, {-6.f, 26.f}}, 3.f), kGold,
                                     [](const Sample& s) { return Ridge(s, 0.f, 0.3f) + 0.2f; }));
        pic.parts.push_back(Ball({-5.f, 0.f}, 12.f, kSapphire));
        pic.parts.push_back(MakePart(Symmetric(-124.f, -30.f, [](float t) { return 12.f + 2.f * std::sin(kPi * t); }),
                                     kBlueLeather, [](const Sample& s) { return Cylinder(s, 0.f, 14.f) + Wrap(s, 11.f, -0.8f); }));
        pic.parts.push_back(MakePart(Polygon({{-124.f, -18.f}, {-138.f, -26.f}, {-166.f, 0.f}, {-138.f, 26.f}}, 3.f), kGold,
                                     [](const Sample& s) { return Ridge(s, 0.f, 0.3f) + 0.1f; }));
        pic.parts.push_back(Ball({-142.f, 0.f}, 8.f, kSapphire));
        pic.sparkles.push_back({{-5.f, -5.f}, 30.f, Hex(0xeaf2ff), 0.9f});
        pic.sparkles.push_back({{380.f, -6.f}, 24.f, Hex(0xffffff), 0.85f});
    } else {
        pic.name = "Sword3";
        pic.backdrop = Ground(215.f, {0.2f, 0.85f}, 150.f, true);
        pic.glow = Glow{Hex(0xff7a1e), 24.f, 0.9f, 1.f};
        pic.parts.push_back(MakePart(bladeShape, kFire, [](const Sample& s) { return Ridge(s, 0.f, 0.35f); }));
        // The fill colour now comes from Flame, but the Ridge tone set above is still used, since
        // it reaches Flame as its second argument. That is how the blade keeps its centre line
        // under the fire colours.
        pic.parts.back().paint = Flame(hwAt);
        pic.parts.back().emission = 0.5f;
        // Guard arms sweeping up toward the blade like horns of flame.
        pic.parts.push_back(MakePart(Ribbon([](float t) {
                                                float x = 2.f * t - 1.f;
                                                return Vec2{-12.f + 56.f * std::pow(std::abs(x), 2.4f), 92.f * x};
                                            },
                                            [](float t) { return 2.f + 14.f * std::pow(1.f - std::abs(2.f * t - 1.f), 0.7f); }, 60),
                                     kCharcoal, [](const Sample& s) { return Flat(s, {0.f, 0.f}, 80.f) + Ridge(s, 0.f, 0.15f); }));
        pic.parts.push_back(MakePart(Polygon({{-30.f, 0.f}, {-8.f, -24.f}, {16.f, 0.f}, {-8.f, 24.f}}, 3.f), kCharcoal,
                                     [](const Sample& s) { return Ridge(s, 0.f, 0.3f) + 0.1f; }));
        pic.parts.push_back(Ball({-7.f, 0.f}, 11.f, kRuby));
        pic.parts.push_back(MakePart(Symmetric(-124.f, -24.f, [](float t) { return 12.f + 2.f * std::sin(kPi * t); }),
                                     kRedLeather, [](const Sample& s) { return Cylinder(s, 0.f, 14.f) + Wrap(s, 12.f, 0.8f); }));
        pic.parts.push_back(MakePart(Polygon({{-124.f, -18.f}, {-150.f, -20.f}, {-170.f, 0.f}, {-150.f, 20.f}, {-124.f, 18.f}}, 3.f),
                                     kCharcoal, [](const Sample& s) { return Ridge(s, 0.f, 0.3f); }));
        GlowFrom(pic, {0});
        // The second Hash argument selects a separate random series for each property, so
        // position, size and colour are unrelated while the layout stays the same on every run.
        for (int i = 0; i < 14; ++i) {
            float u = 40.f + 440.f * Hash(i, 1, 7);
            float v = (Hash(i, 2, 7) - 0.5f) * 130.f;
            // Embers too near the centre line are moved out by 30 units, clear of a blade whose
            // half width is about 25. A v of 10 becomes 40 and a v of -20 becomes -50.
            if (std::abs(v) < 32.f) v = v < 0.f ? v - 30.f : v + 30.f;
            pic.embers.push_back({{u, v}, 3.f + 3.f * Hash(i, 3, 7), Mix(Hex(0xffd060), Hex(0xff6a20), Hash(i, 4, 7))});
        }
    }
    return pic;
}

// The shapes are made once at the top and the branches differ in materials, tones and ornaments.
// Moving a shared shape changes all three pictures, including the gems and collars placed on it by
// hand.
Picture GreatSword(int variant) {
    Picture pic;
    pic.fill = 0.95f;
    // A very long, wide blade above a ricasso, a two-handed grip and a broad guard.
    BladeSpec blade{62.f, 560.f, [](float t) {
                        float w = 48.f - 5.f * t;
                        // Works like the taper in Sword, but closes over the last 15 percent of
                        // the length.
                        if (t > 0.85f) w *= std::pow(std::max(0.f, 1.f - (t - 0.85f) / 0.15f), 0.8f);
                        return w + 0.01f;
                    }};
    Shape bladeShape = Symmetric(blade.u0, blade.u1, blade.hw, 64);
    // Reaches 4 units past the blade's start at u = 62, so no gap shows between the two.
    Shape ricasso = Rect(0.f, 66.f, -30.f, 30.f, 2.f);
    // Written for the +v side only; MirrorV supplies the other. The inner edge at v = 26 lies
    // inside the ricasso's half width of 30, so the lugs have no gap at their roots.
    std::vector<Vec2> lug = {{58.f, 26.f}, {80.f, 26.f}, {70.f, 70.f}, {60.f, 64.f}};
    Shape lugs = Union(Polygon(lug, 2.f), Polygon(MirrorV(lug), 2.f));
    std::vector<Vec2> gEnd = {{-20.f, 120.f}, {-2.f, 118.f}, {14.f, 150.f}, {-6.f, 160.f}, {-30.f, 146.f}};
    // Bar and end pieces are joined into one shape, so outline and bevel follow the combined edge
    // and no dark lines run across the joints.
    Shape guard = Union(Capsule({-6.f, -124.f}, {-6.f, 124.f}, 14.f), Union(Polygon(gEnd, 3.f), Polygon(MirrorV(gEnd), 3.f)));
    Shape grip = Symmetric(-230.f, -20.f, [](float t) { return 14.f + 2.f * std::sin(kPi * t); });
    Vec2 pommelC{-254.f, 0.f};
    Shape pommel = Polygon({{-232.f, -18.f}, {-250.f, -27.f}, {-272.f, -18.f}, {-282.f, 0.f}, {-272.f, 18.f}, {-250.f, 27.f}, {-232.f, 18.f}},
                           3.f);

    // Makes a blade tone with the gleam at a chosen place. The position is captured by value
    // because the returned lambda is stored in the picture.
    auto bladeTone = [](float gleamU) {
        return [gleamU](const Sample& s) {
            return Ridge(s, 0.f, 0.42f) + Gleam(s, gleamU, 34.f);
        };
    };

    if (variant == 1) {
        pic.name = "GreatSword1";
        pic.backdrop = Ground(320.f, {0.82f, 0.82f}, 135.f);
        pic.parts.push_back(MakePart(bladeShape, kSteel, bladeTone(360.f)));
        pic.parts.back().groove = 8.f;
        pic.parts.back().grooveLight = 0.3f;
        pic.parts.push_back(MakePart(ricasso, kSteel, [](const Sample& s) { return Flat(s, {30.f, 0.f}, 40.f) - 0.1f; }));
        pic.parts.push_back(MakePart(lugs, kDarkIron, [](const Sample& s) { return Flat(s, {70.f, 0.f}, 60.f); }));
        pic.parts.push_back(MakePart(guard, kDarkIron, [](const Sample& s) { return Cylinder(s, -6.f, 14.f, false); }));
        pic.parts.push_back(MakePart(grip, kLeather, [](const Sample& s) {
            return Cylinder(s, 0.f, 16.f) + Wrap(s, 15.f, 0.7f);
        }));
        pic.parts.push_back(MakePart(Rect(-132.f, -118.f, -18.f, 18.f, 3.f), kDarkIron, [](const Sample& s) { return Cylinder(s, 0.f, 18.f); }));
        // A radius of 30 covers this many-sided outline, whose farthest corner is about 28.4 units
        // from pommelC, so Sphere's ramp does not run past its rim.
        pic.parts.push_back(MakePart(pommel, kDarkIron, [pommelC](const Sample& s) { return Sphere(s, pommelC, 30.f); }));
        pic.sparkles.push_back({{500.f, -10.f}, 28.f, Hex(0xffffff), 0.9f});
    } else if (variant == 2) {
        pic.name = "GreatSword2";
        pic.backdrop = Ground(200.f, {0.2f, 0.8f}, 40.f);
        pic.parts.push_back(MakePart(bladeShape, kSteel, bladeTone(300.f)));
        pic.parts.back().groove = 8.f;
        pic.parts.back().grooveLight = 0.3f;
        // Engraved gold band along the blade's middle.
        Part band = MakePart(Symmetric(80.f, 300.f, [](float t) { return 7.f * (1.f - Smoothstep(0.85f, 1.f, t)) + 0.5f; }), kGold,
                             [](const Sample& s) { return Ridge(s, 0.f, 0.3f) + 0.2f * std::sin(s.local.x / 6.f); });
        // The band is at most about 15 units wide, so it gets a thin outline and no bevel, like
        // the inlay in Sword.
        band.outline = 1.5f;
        band.bevel = 0.f;
        pic.parts.push_back(band);
        pic.parts.push_back(MakePart(ricasso, kGold, [](const Sample& s) { return Flat(s, {30.f, 0.f}, 40.f); }));
        pic.parts.push_back(MakePart(lugs, kGold, [](const Sample& s) { return Flat(s, {70.f, 0.f}, 60.f); }));
        pic.parts.push_back(Ball({33.f, 0.f}, 13.f, kEmeraldGem));
        pic.parts.push_back(MakePart(guard, kGold, [](const Sample& s) { return Cylinder(s, -6.f, 14.f, false); }));
        pic.parts.push_back(Ball({-6.f, -150.f}, 8.f, kEmeraldGem));
        pic.parts.push_back(Ball({-6.f, 150.f}, 8.f, kEmeraldGem));
        pic.parts.push_back(MakePart(grip, kDarkWood, [](const Sample& s) {
            return Cylinder(s, 0.f, 16.f) + Wrap(s, 10.f, -0.9f) * 0.7f;
        }));
        for (float u : {-190.f, -125.f, -60.f})
            pic.parts.push_back(MakePart(Rect(u - 6.f, u + 6.f, -18.f, 18.f, 3.f), kGold,
                                         [](const Sample& s) { return Cylinder(s, 0.f, 18.f); }));
        pic.parts.push_back(MakePart(pommel, kGold, [pommelC](const Sample& s) { return Sphere(s, pommelC, 30.f); }));
        pic.parts.push_back(Ball(pommelC, 11.f, kEmeraldGem));
        pic.sparkles.push_back({{33.f, -4.f}, 30.f, Hex(0xf0fff4), 0.9f});
        pic.sparkles.push_back({{470.f, -12.f}, 26.f, Hex(0xffffff), 0.9f});
    } else {
        pic.name = "GreatSword3";
        pic.backdrop = Ground(40.f, {0.15f, 0.15f}, 160.f);
        pic.glow = Glow{Hex(0x7ae8ff), 24.f, 0.6f, 0.f};
        pic.parts.push_back(MakePart(bladeShape, kCrystal, [](const Sample& s) {
            return Ridge(s, 0.f, 0.3f) + Facets(s, 60.f, 1.1f, 21);
        }));
        pic.parts.back().emission = 0.15f;
        pic.parts.push_back(MakePart(ricasso, kSteel, [](const Sample& s) { return Flat(s, {30.f, 0.f}, 40.f); }));
        pic.parts.push_back(MakePart(lugs, kCrystal, [](const Sample& s) { return Facets(s, 20.f, 0.5f, 5); }));
        pic.parts.push_back(MakePart(guard, kSteel, [](const Sample& s) { return Cylinder(s, -6.f, 14.f, false); }));
        pic.parts.push_back(Ball({-6.f, -150.f}, 10.f, kSapphire));
        pic.parts.push_back(Ball({-6.f, 150.f}, 10.f, kSapphire));
        pic.parts.push_back(MakePart(grip, kBlueLeather, [](const Sample& s) {
            return Cylinder(s, 0.f, 16.f) + Wrap(s, 14.f, 0.7f);
        }));
        pic.parts.push_back(MakePart(Rect(-132.f, -118.f, -18.f, 18.f, 3.f), kSteel, [](const Sample& s) { return Cylinder(s, 0.f, 18.f); }));
        pic.parts.push_back(MakePart(pommel, kCrystal, [](const Sample& s) { return Facets(s, 18.f, 1.3f, 8); }));
        // Picks the two crystal parts by push order: 0 is the blade and 2 the lugs, with the steel
        // ricasso between them at 1. The pommel is crystal too but casts no halo.
        GlowFrom(pic, {0, 2});
        for (int i = 0; i < 7; ++i) {
            float u = 90.f + 470.f * Hash(i, 1, 31);
            // One hash picks the side and another the distance, from 60 to 110 units, so the
            // sparkles stay outside the blade's half width of 48.
            float v = (Hash(i, 2, 31) < 0.5f ? -1.f : 1.f) * (60.f + 50.f * Hash(i, 3, 31));
            pic.sparkles.push_back({{u, v}, 12.f + 14.f * Hash(i, 4, 31), Hex(0xe6fbff), 0.85f});
        }
        pic.sparkles.push_back({{520.f, -8.f}, 32.f, Hex(0xffffff), 1.f});
    }
    return pic;
}

// Outline of an axe bit on the -v side: neck at the eye, two horns, a convex cutting edge.
std::vector<Vec2> AxeBit(float top, float bottom, float reach, float beard) {
    std::vector<Vec2> pts;
    // top and bottom are the bit's extent along the haft, reach its length away from it. Both
    // necks end at v = -22, inside the cheek plates that the Axe variants push later, so the
    // straight closing edge is hidden.
    Vec2 neckTop{top - 4.f, -22.f}, hornTop{top + 40.f, -reach + 20.f};
    // A larger beard moves the lower horn toward the grip without moving the neck, which gives the
    // hooked shape of the third axe.
    Vec2 hornBottom{bottom - beard, -reach + 30.f}, neckBottom{bottom + 8.f, -22.f};
    AddBez(pts, neckTop, {top - 10.f, -reach * 0.55f}, hornTop, 16);
    // The control point lies 45 units beyond reach, but a quadratic curve only goes part of the
    // way to it. For reach 190 the horns are at v = -170 and -160, and the middle of the edge
    // comes out at -200, 10 beyond reach.
    AddBez(pts, hornTop, {(top + bottom) * 0.5f + 10.f, -reach - 45.f}, hornBottom, 28);
    AddBez(pts, hornBottom, {bottom + 14.f, -reach * 0.45f}, neckBottom, 16);
    // AddBez leaves out each curve's end point, so the last corner is added here.
    pts.push_back(neckBottom);
    return pts;
}

Picture Axe(int variant) {
    Picture pic;
    pic.fill = 0.9f;
    Shape haft = Capsule({-300.f, 0.f}, {262.f, 0.f}, 14.f);
    // The seed picks the grain pattern, so each variant's haft looks like a different piece of
    // wood.
    auto haftTone = [](int seed) {
        return [seed](const Sample& s) { return Cylinder(s, 0.f, 14.f) + Grain(s, seed); };
    };
    auto bitTone = [](const Sample& s) { return Flat(s, {190.f, -90.f}, 120.f); };
    // The bit's honed edge: a lighter strip inside the outline, behind an engraved line.
    auto honed = [](Part p) {
        // Takes the part by value and returns the changed copy, so it can wrap MakePart directly
        // inside push_back.
        p.groove = 9.f;
        p.grooveLight = 0.35f;
        return p;
    };

    if (variant == 1) {
        pic.name = "Axe1";
        pic.backdrop = Ground(100.f, {0.85f, 0.8f}, 120.f);
        pic.parts.push_back(MakePart(haft, kWood, haftTone(2)));
        pic.parts.push_back(MakePart(Rect(-300.f, -200.f, -16.f, 16.f, 4.f), kLeather,
                                     [](const Sample& s) { return Cylinder(s, 0.f, 16.f) + Wrap(s, 14.f, 0.7f); }));
        pic.parts.push_back(Ball({-306.f, 0.f}, 18.f, kDarkIron));
        pic.parts.push_back(honed(MakePart(Polygon(AxeBit(240.f, 150.f, 190.f, 50.f)), kSteel, bitTone)));
        pic.parts.push_back(MakePart(Rect(150.f, 250.f, -30.f, 46.f, 5.f), kDarkIron,
                                     [](const Sample& s) { return Flat(s, {200.f, 8.f}, 50.f); }));
        pic.parts.push_back(Ball({200.f, -2.f}, 7.f, kSteel));
        pic.sparkles.push_back({{240.f, -215.f}, 26.f, Hex(0xffffff), 0.9f});
    } else if (variant == 2) {
        pic.name = "Axe2";
        pic.backdrop = Ground(280.f, {0.15f, 0.2f}, 30.f);
        pic.parts.push_back(MakePart(haft, kDarkWood, haftTone(4)));
        for (float u : {-160.f, 60.f})
            pic.parts.push_back(MakePart(Rect(u - 8.f, u + 8.f, -17.f, 17.f, 3.f), kGold,
                                         [](const Sample& s) { return Cylinder(s, 0.f, 17.f); }));
        pic.parts.push_back(MakePart(Rect(-300.f, -200.f, -16.f, 16.f, 4.f), kRedLeather,
                                     [](const Sample& s) { return Cylinder(s, 0.f, 16.f) + Wrap(s, 12.f, -0.8f); }));
        pic.parts.push_back(Ball({-308.f, 0.f}, 18.f, kGold));
        // Double bit: the same blade on both sides of the haft.
        auto bit = AxeBit(250.f, 150.f, 175.f, 30.f);
        // Both bits are one Union, so the groove and its light strip are set once and follow both
        // cutting edges. The plate pushed next covers the gap between them over the haft.
        pic.parts.push_back(honed(MakePart(Union(Polygon(bit), Polygon(MirrorV(bit))), kGold, [](const Sample& s) {
            // Engraved scrollwork: rings around a point on each cheek.
            Vec2 c{200.f, s.local.y < 0.f ? -110.f : 110.f};
            // The centre is chosen by the sign of v, so each pixel measures to the cheek on its
            // own side and the two bits carry mirrored engraving.
            float r = Length(s.local - c);
            float ring = std::exp(-std::pow((Fract(r / 22.f) - 0.5f) * 22.f / (1.1f / s.px), 2.f)) * (1.f - Smoothstep(50.f, 60.f, r));
            return Flat(s, {200.f, 0.f}, 160.f) - 0.45f * ring;
        })));
        pic.parts.push_back(MakePart(Rect(145.f, 255.f, -32.f, 32.f, 5.f), kGold,
                                     [](const Sample& s) { return Flat(s, {200.f, 0.f}, 50.f) - 0.15f; }));
        pic.parts.push_back(Ball({200.f, 0.f}, 15.f, kRuby));
        pic.parts.push_back(MakePart(Polygon({{262.f, -12.f}, {292.f, 0.f}, {262.f, 12.f}}, 3.f), kGold,
                                     [](const Sample& s) { return Ridge(s, 0.f, 0.3f); }));
        pic.sparkles.push_back({{200.f, -4.f}, 30.f, Hex(0xfff0f0), 0.9f});
        pic.sparkles.push_back({{250.f, 195.f}, 22.f, Hex(0xffffff), 0.8f});
    } else {
        pic.name = "Axe3";
        pic.backdrop = Ground(20.f, {0.8f, 0.15f}, 150.f);
        pic.glow = Glow{Hex(0x9feaff), 20.f, 0.55f, 0.f};
        pic.parts.push_back(MakePart(haft, kPaleWood, haftTone(6)));
        pic.parts.push_back(MakePart(Rect(-300.f, -200.f, -16.f, 16.f, 4.f), kBlueLeather,
                                     [](const Sample& s) { return Cylinder(s, 0.f, 16.f) + Wrap(s, 13.f, 0.7f); }));
        pic.parts.push_back(MakePart(Polygon({{-300.f, -14.f}, {-338.f, 0.f}, {-300.f, 14.f}}, 2.f), kIce,
                                     [](const Sample& s) { return Facets(s, 12.f, 1.f, 3); }));
        // A bearded bit of ice, with a back spike.
        pic.parts.push_back(MakePart(Polygon(AxeBit(245.f, 140.f, 200.f, 80.f)), kIce, [](const Sample& s) {
            return Shards(s, 44.f, 13) * 0.8f + Flat(s, {190.f, -90.f}, 120.f, 0.25f);
        }));
        pic.parts.back().emission = 0.1f;
        // Back spike, curving down toward the grip.
        pic.parts.push_back(MakePart(Ribbon([](float t) { return Vec2{200.f - 34.f * t * t, 20.f + 92.f * t}; },
                                            [](float t) { return 1.5f + 26.f * (1.f - t); }),
                                     kIce, [](const Sample& s) { return Shards(s, 26.f, 17) * 0.7f + Ridge(s, 0.f, 0.1f); }));
        pic.parts.back().emission = 0.1f;
        // Pushed after the bit and the back spike so that it hides their roots; the spike starts
        // at v = 20, inside this plate.
        pic.parts.push_back(MakePart(Rect(150.f, 250.f, -30.f, 34.f, 5.f), kSteel,
                                     [](const Sample& s) { return Flat(s, {200.f, 0.f}, 50.f); }));
        pic.parts.push_back(Ball({200.f, 0.f}, 12.f, kSapphire));
        // The three ice parts in push order: the butt point, the bit and the back spike. The haft
        // and its wrap come first as 0 and 1.
        GlowFrom(pic, {2, 3, 4});
        for (int i = 0; i < 7; ++i) {
            float u = 60.f + 280.f * Hash(i, 1, 41);
            // Always negative, from -60 to -250, so the sparkles gather on the side where the bit
            // is.
            float v = -60.f - 190.f * Hash(i, 2, 41);
            pic.sparkles.push_back({{u, v}, 10.f + 14.f * Hash(i, 3, 41), Hex(0xf0fcff), 0.85f});
        }
    }
    return pic;
}

// Shaft, socket and butt point are shared. The leaf head serves only the first variant; the other
// two define their own heads.
Picture Spear(int variant) {
    Picture pic;
    pic.fill = 0.95f;
    Shape shaft = Capsule({-330.f, 0.f}, {240.f, 0.f}, 10.f);
    auto shaftTone = [](int seed) {
        return [seed](const Sample& s) { return Cylinder(s, 0.f, 10.f) + Grain(s, seed); };
    };
    // Narrows from 15 to 10 and overlaps the leaf's start at u = 258 by 8 units. Each variant
    // pushes it after the head, so it covers the joint.
    Shape socket = Symmetric(196.f, 266.f, [](float t) { return 15.f - 5.f * t; });
    // Leaf-shaped head, widest a third of the way up.
    BladeSpec leaf{258.f, 480.f, [](float t) {
                       // The sine rises to exactly 1 at t = 0.3, where the second formula also
                       // gives 46, so the two halves meet without a step. The extra sine in the
                       // second half fills out the sides and is zero at both of its ends.
                       float w = t < 0.3f ? 46.f * std::pow(std::sin(0.5f * kPi * t / 0.3f), 0.7f)
                                          : 46.f * std::pow(1.f - (t - 0.3f) / 0.7f, 0.95f) * (1.f + 0.12f * std::sin(kPi * (t - 0.3f) / 0.7f));
                       // The sine starts at zero width, so this floor gives the base a half width
                       // of 10, the same as the socket's far end. It drops to zero by t = 0.12 and
                       // matters only very close to the base.
                       return std::max(w, 10.f * (1.f - t / 0.12f)) + 0.01f;
                   }};
    Shape butt = Polygon({{-326.f, -12.f}, {-366.f, 0.f}, {-326.f, 12.f}}, 2.f);
    // A unit vector that holds only while the picture keeps the default angle of 45 degrees; with
    // another angleDeg the tassel would hang crooked.
    Vec2 down{-0.70710678f, 0.70710678f};   // the picture's "down" in the weapon frame at 45 degrees

    if (variant == 1) {
        pic.name = "Spear1";
        pic.backdrop = Ground(170.f, {0.18f, 0.2f}, 135.f);
        pic.parts.push_back(MakePart(shaft, kWood, shaftTone(8)));
        pic.parts.push_back(MakePart(butt, kDarkIron, [](const Sample& s) { return Ridge(s, 0.f, 0.35f); }));
        // Red tassel hanging from the socket: strands fanning out a little as they fall.
        for (int i = 0; i < 6; ++i) {
            // Spreads the six strands evenly from -0.5 to 0.5; the divisor is the strand count
            // minus one.
            float f = float(i) / 5.f - 0.5f;
            // Between 100 and 118 units from the hash, then up to 10 shorter for the outermost
            // strands.
            float len = 100.f + 18.f * Hash(i, 1, 71) - 20.f * std::abs(f);
            Vec2 root{198.f + 14.f * f, 6.f};
            Vec2 side{down.y, -down.x};
            float spread = 0.35f * f;
            Material m = i % 2 ? kCloth : M(0xb8202c, 0xf0685c, 0x640a14, 0xffc0b0);
            pic.parts.push_back(MakePart(Ribbon([root, side, len, spread, down](float t) {
                                                    // Falls linearly but moves sideways with t squared,
                                                    // so the strands leave the socket together and
                                                    // separate toward their ends. The outermost, with f
                                                    // = 0.5, ends 0.175 of its length to the side.
                                                    return root + down * (len * t) + side * (len * spread * t * t);
                                                },
                                                [](float t) { return 5.f + 4.f * t - 3.f * Smoothstep(0.85f, 1.f, t); }),
                                         m, [](const Sample& s) { return Flat(s, {160.f, 60.f}, 60.f, 0.3f); }));
            pic.parts.back().outline = 2.4f;
            pic.parts.back().bevel = 4.f;
        }
        // The cloth band here and the socket pushed further down cover the upper ends of the
        // strands, so both must stay after the loop.
        pic.parts.push_back(MakePart(Rect(188.f, 204.f, -14.f, 14.f, 3.f), kCloth,
                                     [](const Sample& s) { return Cylinder(s, 0.f, 14.f) + Wrap(s, 5.f, 1.2f) * 0.6f; }));
        pic.parts.push_back(MakePart(Symmetric(leaf.u0, leaf.u1, leaf.hw, 64), kSteel, [](const Sample& s) {
            return Ridge(s, 0.f, 0.45f) + Gleam(s, 350.f, 20.f);
        }));
        pic.parts.push_back(MakePart(socket, kDarkIron, [](const Sample& s) { return Cylinder(s, 0.f, 14.f); }));
        pic.sparkles.push_back({{430.f, -5.f}, 24.f, Hex(0xffffff), 0.9f});
    } else if (variant == 2) {
        pic.name = "Spear2";
        pic.backdrop = Ground(330.f, {0.85f, 0.85f}, 30.f);
        pic.parts.push_back(MakePart(shaft, kBlueLeather, [](const Sample& s) {
            return Cylinder(s, 0.f, 10.f) + Wrap(s, 26.f, 1.5f) * 0.5f;
        }));
        for (float u : {-240.f, -120.f, 0.f, 120.f})
            pic.parts.push_back(MakePart(Rect(u - 6.f, u + 6.f, -13.f, 13.f, 3.f), kGold,
                                         [](const Sample& s) { return Cylinder(s, 0.f, 13.f); }));
        pic.parts.push_back(MakePart(butt, kGold, [](const Sample& s) { return Ridge(s, 0.f, 0.35f); }));
        // Winged head: two lugs below a long narrow point.
        std::vector<Vec2> wing = {{222.f, 10.f}, {252.f, 12.f}, {226.f, 68.f}, {208.f, 62.f}};
        pic.parts.push_back(MakePart(Union(Polygon(wing, 3.f), Polygon(MirrorV(wing), 3.f)), kGold,
                                     [](const Sample& s) { return Ridge(s, 0.f, 0.3f) + 0.1f; }));
        BladeSpec point{250.f, 485.f, [](float t) {
                            float w = 34.f * std::pow(std::sin(kPi * std::pow(t, 0.5f)), 0.7f);
                            // The floor gives the base a half width of 11, where the sine term is
                            // zero. The square root in that term moves the widest place down to a
                            // quarter of the length, near u = 309, where the half width is 34.
                            return std::max(w, 11.f * (1.f - t / 0.1f)) + 0.01f;
                        }};
        pic.parts.push_back(MakePart(Symmetric(point.u0, point.u1, point.hw, 64), kPaleGold, [](const Sample& s) {
            return Ridge(s, 0.f, 0.45f) + Gleam(s, 380.f, 20.f);
        }));
        pic.parts.push_back(MakePart(socket, kGold, [](const Sample& s) { return Cylinder(s, 0.f, 14.f); }));
        pic.parts.push_back(Ball({228.f, 0.f}, 8.f, kSapphire));
        pic.sparkles.push_back({{228.f, -3.f}, 24.f, Hex(0xeef4ff), 0.9f});
        pic.sparkles.push_back({{440.f, -4.f}, 22.f, Hex(0xffffff), 0.85f});
    } else {
        pic.name = "Spear3";
        pic.backdrop = Ground(300.f, {0.2f, 0.85f}, 150.f);
        pic.glow = Glow{Hex(0x6dffa8), 20.f, 0.55f, 0.f};
        pic.parts.push_back(MakePart(shaft, kDarkWood, shaftTone(10)));
        for (float u : {-200.f, 40.f})
            pic.parts.push_back(MakePart(Rect(u - 10.f, u + 10.f, -13.f, 13.f, 3.f), kSteel,
                                         [](const Sample& s) { return Cylinder(s, 0.f, 13.f) + Wrap(s, 5.f, 0.f) * 0.5f; }));
        pic.parts.push_back(MakePart(butt, kEmerald, [](const Sample& s) { return Facets(s, 14.f, 1.f, 2); }));
        // Barbed crystal point.
        std::vector<Vec2> head = {{255.f, 0.f}, {256.f, 12.f}, {240.f, 54.f}, {292.f, 28.f}, {332.f, 36.f}, {490.f, 0.f}};
        std::vector<Vec2> full = head;
        // Leaves out the base and tip, which lie on v = 0 and would otherwise appear twice.
        // MirrorV reverses the order, so the copy runs from the tip back to the base and closes
        // the outline.
        auto mir = MirrorV(std::vector<Vec2>(head.begin() + 1, head.end() - 1));
        full.insert(full.end(), mir.begin(), mir.end());
        pic.parts.push_back(MakePart(Polygon(full, 2.f), kEmerald, [](const Sample& s) {
            return Ridge(s, 0.f, 0.3f) + Facets(s, 40.f, 0.7f, 12) * 0.8f;
        }));
        pic.parts.back().emission = 0.1f;
        pic.parts.push_back(MakePart(socket, kSteel, [](const Sample& s) { return Cylinder(s, 0.f, 14.f); }));
        pic.parts.push_back(Ball({230.f, 0.f}, 9.f, kEmeraldGem));
        // The head is part 4: the shaft is 0, the two collars from the loop are 1 and 2, and the
        // butt is 3. Adding a collar would shift it.
        GlowFrom(pic, {4});
        for (int i = 0; i < 6; ++i) {
            float u = 250.f + 240.f * Hash(i, 1, 51);
            float v = (Hash(i, 2, 51) < 0.5f ? -1.f : 1.f) * (55.f + 40.f * Hash(i, 3, 51));
            pic.sparkles.push_back({{u, v}, 10.f + 12.f * Hash(i, 4, 51), Hex(0xeafff2), 0.85f});
        }
        pic.sparkles.push_back({{450.f, -4.f}, 28.f, Hex(0xffffff), 1.f});
    }
    return pic;
}

Picture Hammer(int variant) {
    Picture pic;
    pic.fill = 0.86f;
    Shape haft = Capsule({-290.f, 0.f}, {200.f, 0.f}, 15.f);
    auto haftTone = [](int seed) {
        return [seed](const Sample& s) { return Cylinder(s, 0.f, 15.f) + Grain(s, seed); };
    };
    // A heavy block head across the haft, its corners chamfered.
    auto block = [](float u0, float u1, float hv, float ch) {
        // Eight corners in order around the block, each edge shortened by ch. ch must stay below
        // hv and below half of u1 - u0, or the outline folds over itself.
        return Polygon({{u0 + ch, -hv}, {u1 - ch, -hv}, {u1, -hv + ch}, {u1, hv - ch}, {u1 - ch, hv}, {u0 + ch, hv}, {u0, hv - ch}, {u0, -hv + ch}},
                       3.f);
    };
    Shape head = block(150.f, 290.f, 130.f, 14.f);
    Shape faceA = block(142.f, 298.f, 140.f, 12.f);
    // Cuts the middle out of a slightly larger block and leaves two striking caps, from 112 to 140
    // units on either side and 8 units proud of the head along u. The cutting rectangle is longer
    // than the block, so no thin strips remain at its ends.
    Shape faces = Subtract(faceA, Rect(130.f, 310.f, -112.f, 112.f));
    // Used for the head and for the caps, so the light runs evenly across them as if they were one
    // block.
    auto headTone = [](const Sample& s) { return Flat(s, {220.f, 0.f}, 150.f, 0.4f); };

    if (variant == 1) {
        pic.name = "Hammer1";
        pic.backdrop = Ground(60.f, {0.2f, 0.82f}, 30.f);
        pic.parts.push_back(MakePart(haft, kWood, haftTone(12)));
        pic.parts.push_back(MakePart(Rect(-290.f, -170.f, -17.f, 17.f, 4.f), kLeather,
                                     [](const Sample& s) { return Cylinder(s, 0.f, 17.f) + Wrap(s, 14.f, 0.7f); }));
        pic.parts.push_back(Ball({-298.f, 0.f}, 19.f, kDarkIron));
        pic.parts.push_back(MakePart(head, kSteel, headTone));
        // A recessed panel (lit on the far side) with a boss in the middle.
        Part panel = MakePart(Rect(170.f, 270.f, -96.f, 96.f, 8.f), kSteel,
                              [](const Sample& s) { return Flat(s, {220.f, 0.f}, 120.f, 0.3f) - 0.3f; });
        panel.outline = 1.6f;
        // The negative value swaps the light and dark rims, which makes the panel look sunk into
        // the head instead of raised.
        panel.bevelStrength = -0.5f;
        pic.parts.push_back(panel);
        pic.parts.push_back(MakePart(Polygon({{220.f, -44.f}, {252.f, 0.f}, {220.f, 44.f}, {188.f, 0.f}}, 4.f), kDarkIron,
                                     [](const Sample& s) { return Ridge(s, 0.f, 0.25f) + 0.1f; }));
        pic.parts.push_back(Ball({220.f, 0.f}, 13.f, kSteel));
        for (float u : {184.f, 256.f})
            for (float v : {-82.f, 82.f}) pic.parts.push_back(Ball({u, v}, 5.f, kDarkIron));
        pic.parts.push_back(MakePart(faces, kDarkIron, headTone));
        pic.parts.push_back(MakePart(Rect(132.f, 160.f, -24.f, 24.f, 4.f), kDarkIron,
                                     [](const Sample& s) { return Cylinder(s, 0.f, 24.f); }));
        // v = 126 is the middle of the caps, which span 112 to 140. The rivets must follow the
        // push of faces, or the caps would hide them.
        for (float u : {180.f, 260.f})
            for (float v : {-126.f, 126.f}) pic.parts.push_back(Ball({u, v}, 6.f, kSteel));
        pic.sparkles.push_back({{278.f, -118.f}, 24.f, Hex(0xffffff), 0.85f});
    } else if (variant == 2) {
        pic.name = "Hammer2";
        pic.backdrop = Ground(230.f, {0.82f, 0.2f}, 120.f);
        pic.parts.push_back(MakePart(haft, kDarkWood, haftTone(14)));
        for (float u : {-150.f, -40.f, 70.f})
            pic.parts.push_back(MakePart(Rect(u - 7.f, u + 7.f, -18.f, 18.f, 3.f), kGold,
                                         [](const Sample& s) { return Cylinder(s, 0.f, 18.f); }));
        pic.parts.push_back(MakePart(Rect(-290.f, -190.f, -17.f, 17.f, 4.f), kPurpleLeather,
                                     [](const Sample& s) { return Cylinder(s, 0.f, 17.f) + Wrap(s, 12.f, -0.8f); }));
        pic.parts.push_back(Ball({-298.f, 0.f}, 19.f, kGold));
        // A crowning spike on top of the head.
        pic.parts.push_back(MakePart(Polygon({{286.f, -28.f}, {350.f, 0.f}, {286.f, 28.f}}, 3.f), kSteel,
                                     [](const Sample& s) { return Ridge(s, 0.f, 0.4f); }));
        // Pushed after the spike, so the head's upper edge at u = 290 hides the spike's base at
        // 286.
        pic.parts.push_back(MakePart(head, kGold, headTone));
        pic.parts.back().groove = 10.f;
        pic.parts.push_back(MakePart(faces, kSteel, headTone));
        pic.parts.push_back(MakePart(Polygon({{220.f, -40.f}, {260.f, 0.f}, {220.f, 40.f}, {180.f, 0.f}}, 4.f), kGold,
                                     [](const Sample& s) { return Ridge(s, 0.f, 0.3f) + 0.25f; }));
        pic.parts.push_back(Ball({220.f, 0.f}, 15.f, kAmethyst));
        pic.parts.push_back(Ball({220.f, -78.f}, 8.f, kRuby));
        pic.parts.push_back(Ball({220.f, 78.f}, 8.f, kRuby));
        pic.sparkles.push_back({{220.f, -4.f}, 30.f, Hex(0xf8eaff), 0.9f});
        pic.sparkles.push_back({{330.f, -4.f}, 20.f, Hex(0xffffff), 0.8f});
    } else {
        pic.name = "Hammer3";
        pic.backdrop = Ground(250.f, {0.85f, 0.85f}, 150.f, true);
        pic.glow = Glow{Hex(0xff6a14), 30.f, 1.f, 1.f};
        pic.parts.push_back(MakePart(haft, kCharcoal, haftTone(16)));
        pic.parts.push_back(MakePart(Rect(-290.f, -170.f, -17.f, 17.f, 4.f), kRedLeather,
                                     [](const Sample& s) { return Cylinder(s, 0.f, 17.f) + Wrap(s, 14.f, 0.7f); }));
        pic.parts.push_back(Ball({-298.f, 0.f}, 19.f, kObsidian));
        Part rock = MakePart(head, kObsidian, headTone);
        rock.paint = [](const Sample& s, float tone) {
            // Painting replaces the normal fill, so the lit stone has to be computed here first.
            // kObsidian is at namespace scope and needs no capture.
            Rgb c = kObsidian.Shade(tone);
            float e = Cells(s.local, 48.f, 3).edge;
            // Fully molten within 1.8 weapon units of a seam, then fading over another 1.8 pixels.
            // The core grows with the picture while the soft border stays the same width.
            float crack = 1.f - Smoothstep(1.8f, 1.8f + 1.2f * s.px * 1.5f, e);
            // A wider warm halo around each crack that drops to 1/e at 9 units. After the 0.6
            // below, its share of the colour is 0.48 at the seam and about 0.18 at 9 units.
            float heat = std::exp(-e / 9.f) * 0.8f;
            Rgb lava = Mix(Hex(0xff4a10), Hex(0xffe070), Fbm({s.local.x / 25.f, s.local.y / 25.f}, 2, 4));
            // The halo is blended into the stone first and the crack laid over it, so the lava
            // keeps its full colour in the middle.
            return Mix(Mix(c, Hex(0xc0300c), heat * 0.6f), lava, crack);
        };
        pic.parts.push_back(rock);
        pic.parts.push_back(MakePart(faces, kCharcoal, headTone));
        pic.parts.push_back(MakePart(Rect(132.f, 160.f, -24.f, 24.f, 4.f), kCharcoal,
                                     [](const Sample& s) { return Cylinder(s, 0.f, 24.f); }));
        GlowFrom(pic, {3});
        for (int i = 0; i < 16; ++i) {
            float u = 100.f + 260.f * Hash(i, 1, 61);
            float v = (Hash(i, 2, 61) - 0.5f) * 360.f;
            // Embers that would land on the head are lifted to between u = 310 and 350, just above
            // it. Those at least 150 units to the side already clear it and keep their place.
            if (u < 310.f && std::abs(v) < 150.f) u = 310.f + 40.f * Hash(i, 3, 61);
            pic.embers.push_back({{u, v}, 3.f + 3.f * Hash(i, 4, 61), Mix(Hex(0xffd060), Hex(0xff6a20), Hash(i, 5, 61))});
        }
    }
    return pic;
}

} // namespace

// Returns 18 pictures, grouped by weapon with variants 1 to 3 in order. Each call builds new
// copies, so a caller may change them freely.
std::vector<Picture> AllPictures() {
    std::vector<Picture> all;
    // The list compiles only while all builders share the signature Picture(int), because auto
    // needs a single function pointer type.
    for (auto make : {Dagger, Sword, Axe, Spear, Hammer, GreatSword})
        for (int v = 1; v <= 3; ++v) all.push_back(make(v));
    return all;
}

} // namespace pictures
