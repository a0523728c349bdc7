// The eighteen weapons in 3D, laid out like their pictures (tools/weapon_pictures): the same parts,
// proportions and colours, at the hand's scale. Built along +y from the pommel up (the picture's u), the
// picture's v across (x) and a thin depth (z), then turned so the grip sits at the origin and the
// business end points forward (+z) out of a fist, its width upright.
#include "Characters.h"
#include "Shapes.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace characters {
namespace {

// Shapes are written in pixels and scaled only as a part is placed: a 470 pixel sword blade comes
// out 0.752 m long.
constexpr float kPx = 0.0016f;  // metres per picture pixel
const float kPi = 3.14159265f;

// One colour per role, which a builder may reuse elsewhere: Spear paints its cloth binding with
// gem. The table in BuildWeapons fills these by position, so reordering them recolours weapons
// without a compile error.
struct Mats {
    std::uint32_t blade, guard, grip, pommel, gem, extra;
};

// Adds parts to a mesh it only borrows, so the mesh must outlive it. Lengths are in picture
// pixels, except P's depth, which is in metres. Builders must assign turn before the first part,
// because each part is placed with it.
struct W {
    MeshData& m;
    float grip;  // picture u of the hand
    glm::mat4 turn;
    // Subtracting the hand's u puts the grip on the origin. With grip -74, u = 0 lies 74 * 0.0016
    // = 0.118 m in front of the hand.
    glm::mat4 P(float u, float v, float depth = 0) const {
        return turn * glm::translate(glm::mat4(1), vec3(v * kPx, (u - grip) * kPx, depth));
    }
    // hw gives a half width in pixels for t from 0 to 1. This passes turn and not P because both
    // ends already have the grip subtracted; P would shift the blade a second time.
    void Blade(float u0, float u1, std::function<float(float)> hw, float thick, std::uint32_t c, int steps = 14) {
        characters::Blade(m, {turn, Hex(c), 0}, (u0 - grip) * kPx, (u1 - grip) * kPx, [hw](float t) { return hw(t) * kPx; },
                          thick * kPx, steps);
    }
    void Rod(float u0, float u1, float r0, float r1, std::uint32_t c, int sides = 8) {
        Cylinder(m, {P(u0, 0), Hex(c), 0}, (u1 - u0) * kPx, r0 * kPx, r1 * kPx, sides);
    }
    // The box wants x, y, z and x is the picture's v, hence halfV before halfU.
    void Bar(float u, float v, float halfU, float halfV, float halfD, float round, std::uint32_t c) {
        RoundBox(m, {P(u, v), Hex(c), 0}, vec3(halfV, halfU, halfD) * kPx, round * kPx, 2);
    }
    // A non-zero depth moves the ball off the middle plane: radius 11 at depth 7 spans -4 to 18.
    void Gem(float u, float v, float r, std::uint32_t c, float depth = 0) { Ball(m, {P(u, v, depth * kPx), Hex(c), 0}, vec3(r * kPx), 2); }
    // A flat plate whose outline is a polygon in (u, v), `halfD` thick.
    void Plate(const std::vector<glm::vec2>& uv, float halfD, std::uint32_t c) {
        // A fan around the centre, extruded: top, bottom and sides.
        glm::vec2 centre(0);
        // This averages the corners, not the area, so the centre leans toward the side with more
        // points. An empty outline would divide by zero.
        for (auto p : uv) centre += p;
        centre /= static_cast<float>(uv.size());
        Solid s{turn, Hex(c), 0};
        for (std::size_t i = 0; i < uv.size(); ++i) {
            glm::vec2 a = uv[i], b = uv[(i + 1) % uv.size()];
            auto at = [&](glm::vec2 p, float d) { return vec3(p.y * kPx, (p.x - grip) * kPx, d); };
            const float d = halfD * kPx;
            vec3 inside = at(centre, 0);
            // Adds a flat-shaded triangle with three vertices of its own, since neighbouring faces
            // have different normals and can't share corners.
            auto tri = [&](vec3 p, vec3 q, vec3 r) {
                MeshData& mm = m;
                vec3 A = vec3(s.place * vec4(p, 1)), B = vec3(s.place * vec4(q, 1)), C = vec3(s.place * vec4(r, 1));
                vec3 I = vec3(s.place * vec4(inside, 1));
                vec3 n = glm::cross(B - A, C - A);
                // A triangle with repeated corners has no area and no normal, so it is dropped
                // before the division.
                float len = glm::length(n);
                if (len < 1e-12f) return;
                n /= len;
                // A normal facing the inside point means the corners run the wrong way round, so
                // two are swapped and the normal is flipped. Outlines may therefore be listed in
                // either direction, which the mirrored plates rely on.
                if (glm::dot(n, (A + B + C) / 3.f - I) < 0) {
                    std::swap(B, C);
                    n = -n;
                }
                auto base = static_cast<std::uint32_t>(mm.vertices.size());
                for (vec3 x : {A, B, C}) mm.vertices.push_back({x, n, s.color, 0});
                mm.indices.insert(mm.indices.end(), {base, base + 1, base + 2});
            };
            // The faces rise a little toward the middle: a bevelled plate.
            vec3 c0 = at(centre, d * 1.6f), c1 = at(centre, -d * 1.6f);
            // With halfD 9 the rim stands 0.0144 m off the middle plane and the centre about 0.023
            // m.
            tri(c0, at(a, d), at(b, d));
            tri(c1, at(a, -d), at(b, -d));
            tri(at(a, d), at(b, d), at(b, -d));
            tri(at(a, d), at(b, -d), at(a, -d));
        }
    }
};

// Quadratic curve that starts at a, ends at c and is only pulled toward b: halfway it is a/4 + b/2
// + c/4.
glm::vec2 Bez(glm::vec2 a, glm::vec2 b, glm::vec2 c, float t) { return a * ((1 - t) * (1 - t)) + b * (2 * (1 - t) * t) + c * (t * t); }

// The axe bit outline on the -v side (u across the haft, v outward), as in the picture.
std::vector<glm::vec2> AxeBit(float uc, float halfLen, float reach, float beard) {
    // Eleven curve points between two corners near the haft. For (240, 150, 190, 50) the edge runs
    // from (115, -133) to (330, -142.5) and lies about 178 out halfway, short of reach because the
    // curve doesn't touch its middle control point.
    std::vector<glm::vec2> p;
    p.push_back({uc - 40.f, -20.f});
    for (int i = 0; i <= 10; ++i) {
        float t = i / 10.f;
        p.push_back(Bez({uc - halfLen * 0.5f - beard, -reach * 0.7f}, {uc, -reach * 1.15f}, {uc + halfLen * 0.6f, -reach * 0.75f}, t));
    }
    p.push_back({uc + 40.f, -20.f});
    return p;
}
// Changes its own copy, so the caller's outline stays usable for the other side.
std::vector<glm::vec2> Mirror(std::vector<glm::vec2> p) {
    for (auto& x : p) x.y = -x.y;
    return p;
}

MeshData Dagger(const Mats& c, int variant) {
    MeshData m{"Weapon", {}, {}, false};
    // The grip runs from -128 to -19, so -74 puts the fist at its middle.
    W w{m, -74.f, {}};
    // The columns say where the local axes go: width x to up, length y to forward, depth z to +x.
    // It is a pure rotation, so triangle winding survives. The other builders use the same matrix.
    w.turn = glm::mat4(vec4(0, 1, 0, 0), vec4(0, 0, 1, 0), vec4(1, 0, 0, 0), vec4(0, 0, 0, 1));
    // Half width falls from 40.5 at the guard through about 31 halfway to 0.5; the added 0.5 keeps
    // the tip from shrinking to zero width.
    w.Blade(0, 250, [](float t) { return 40.f * std::pow(1.f - std::pow(t, 1.8f), 0.8f) + 0.5f; }, 9, c.blade);
    if (variant == 3) {
        // x runs from -1 to 1 across the guard. The ends reach u = 52, toward the tip, while the
        // middle stays at -10, and the blocks thin from 13 to 4.
        for (int i = 0; i < 15; ++i) {
            float t = i / 14.f, x = 2 * t - 1;
            w.Bar(-10.f + 62.f * x * x, 84.f * x, 4 + 9 * (1 - std::abs(x)), 8, 6, 3, c.guard);
        }
    } else if (variant == 2) {
        for (int i = 0; i < 15; ++i) {
            float t = i / 14.f, x = 2 * t - 1;
            w.Bar(-10.f + 34.f * x * x, 86.f * x, 9, 8, 7, 3, c.guard);
        }
        // The balls cap the guard where its curve ends, at u = -10 + 34 = 24.
        w.Gem(24, -86, 10, c.guard);
        w.Gem(24, 86, 10, c.guard);
    } else {
        w.Bar(-8, 0, 11, 70, 10, 9, c.guard);
        w.Gem(-8, -78, 15, c.guard);
        w.Gem(-8, 78, 15, c.guard);
    }
    // Shows on one face only: its far side, at depth -4, stays buried in the guard.
    if (variant != 1) w.Gem(-8, 0, 11, c.gem, 7);
    w.Rod(-128, -19, 14, 12, c.grip);
    if (variant == 1)
        w.Gem(-146, 0, 22, c.pommel);
    else {
        w.Bar(-140, 0, 10, 14, 10, 5, c.pommel);
        w.Gem(-152, 0, 10, c.gem);
    }
    return m;
}

MeshData Sword(const Mats& c, int variant) {
    MeshData m{"Weapon", {}, {}, false};
    W w{m, -74.f, {}};
    w.turn = glm::mat4(vec4(0, 1, 0, 0), vec4(0, 0, 1, 0), vec4(1, 0, 0, 0), vec4(0, 0, 0, 1));
    w.Blade(0, 470, [](float t) {
        float hw = 25.f - 4.f * t;
        // The point closes over the last 16 percent of the length. max stops rounding at t = 1
        // from handing pow a negative base, which would give NaN.
        if (t > 0.84f) hw *= std::pow(std::max(0.f, 1.f - (t - 0.84f) / 0.16f), 0.85f);
        return hw + 0.5f;
    }, 7, c.blade, 18);
    if (variant == 2) w.Bar(82, 0, 68, 3.5f, 7.5f, 2, c.extra);  // the gold inlay
    if (variant == 1) {
        w.Bar(-10, 0, 11, 84, 10, 9, c.guard);
        w.Bar(-10, 0, 16, 20, 12, 5, c.guard);
    } else {
        // A negative lift bends the guard toward the grip (variant 2, ends at u = -30), a positive
        // one toward the tip (variant 3, ends at 48).
        const float lift = variant == 2 ? -22.f : 56.f, pw = variant == 2 ? 2.f : 2.4f;
        for (int i = 0; i < 17; ++i) {
            float t = i / 16.f, x = 2 * t - 1;
            // abs matters: a negative x raised to 2.4 would be NaN.
            w.Bar(-8.f + lift * std::pow(std::abs(x), pw), 92.f * x, 9, 8, 8, 3, c.guard);
        }
        w.Bar(-6, 0, 22, 22, 11, 6, c.guard);
        w.Gem(-6, 0, 12, c.gem, 8);
        if (variant == 2) {
            w.Gem(-28, -94, 13, c.guard);
            w.Gem(-28, 94, 13, c.guard);
        }
    }
    w.Rod(-124, -26, 14, 12, c.grip);
    w.Gem(-140, 0, 21, c.pommel);
    // Radius 9 at depth 14 reaches 23, just past the pommel's 21; with less depth the pommel would
    // swallow it.
    if (variant != 3) w.Gem(-142, 0, 9, variant == 1 ? c.blade : c.gem, 14);
    return m;
}

MeshData GreatSword(const Mats& c, int variant) {
    MeshData m{"Weapon", {}, {}, false};
    W w{m, -160.f, {}};
    w.turn = glm::mat4(vec4(0, 1, 0, 0), vec4(0, 0, 1, 0), vec4(1, 0, 0, 0), vec4(0, 0, 0, 1));
    // Starts at 62 because the ricasso fills 0 to 66, so the two overlap by 4.
    w.Blade(62, 560, [](float t) {
        float hw = 48.f - 5.f * t;
        if (t > 0.85f) hw *= std::pow(std::max(0.f, 1.f - (t - 0.85f) / 0.15f), 0.8f);
        return hw + 0.5f;
    }, 11, c.blade, 18);
    if (variant == 2) w.Bar(190, 0, 110, 7, 11.5f, 3, c.extra);
    w.Bar(33, 0, 33, 30, 10, 4, c.extra);  // ricasso
    // s mirrors the plate to both sides. Its inner corners at 26 lie within the ricasso's half
    // width of 30, so the parts join.
    for (float s : {-1.f, 1.f}) w.Plate({{58, 26 * s}, {80, 26 * s}, {70, 70 * s}, {60, 64 * s}}, 7, c.guard);
    w.Bar(-6, 0, 14, 124, 13, 12, c.guard);
    for (float s : {-1.f, 1.f}) w.Plate({{-20, 120 * s}, {-2, 118 * s}, {14, 150 * s}, {-6, 160 * s}, {-30, 146 * s}}, 9, c.guard);
    if (variant != 1) {
        w.Gem(-6, -150, 9, c.gem, 9);
        w.Gem(-6, 150, 9, c.gem, 9);
        w.Gem(33, 0, 13, c.gem, 9);
    }
    w.Rod(-230, -20, 16, 14, c.grip);
    w.Bar(-125, 0, 7, 18, 18, 4, c.guard);
    w.Gem(-257, 0, 27, c.pommel);
    if (variant == 2) w.Gem(-257, 0, 11, c.gem, 24);
    return m;
}

MeshData Axe(const Mats& c, int variant) {
    MeshData m{"Weapon", {}, {}, false};
    W w{m, -230.f, {}};
    w.turn = glm::mat4(vec4(0, 1, 0, 0), vec4(0, 0, 1, 0), vec4(1, 0, 0, 0), vec4(0, 0, 0, 1));
    w.Rod(-300, 262, 14, 13, c.extra, 8);
    w.Rod(-300, -200, 16.5f, 16.5f, c.grip, 8);
    if (variant == 3)
        w.Blade(-338, -300, [](float t) { return 14.f * (1 - t) + 0.5f; }, 12, c.pommel, 3);
    else
        w.Gem(-306, 0, 18, c.pommel);
    const auto bit = variant == 3 ? AxeBit(245, 140, 200, 80) : AxeBit(240, 150, 190, 50);
    w.Plate(bit, 9, c.blade);
    if (variant == 2) w.Plate(Mirror(bit), 9, c.blade);
    if (variant == 3)
        for (int i = 0; i < 6; ++i) {
            // Six shrinking blocks curve away on the side opposite the bit, from u 200, v 20 to u
            // 166, v 112.
            float t = i / 5.f;
            w.Bar(200 - 34 * t * t, 20 + 92 * t, 8, 8, 7 * (1 - t) + 2, 3, c.blade);
        }
    // Bridges the gap between the haft, about 13 in radius, and the bit's inner edge at 20.
    w.Bar(200, 8, 50, 38, 18, 6, c.guard);
    w.Gem(200, 0, variant == 2 ? 15.f : 9.f, c.gem, 18);
    if (variant == 2) w.Blade(262, 292, [](float t) { return 12.f * (1 - t) + 0.5f; }, 8, c.guard, 3);
    return m;
}

MeshData Spear(const Mats& c, int variant) {
    MeshData m{"Weapon", {}, {}, false};
    W w{m, -60.f, {}};
    w.turn = glm::mat4(vec4(0, 1, 0, 0), vec4(0, 0, 1, 0), vec4(1, 0, 0, 0), vec4(0, 0, 0, 1));
    w.Rod(-330, 240, 10, 10, c.extra, 8);
    if (variant != 1)
        for (float u : {-200.f, -40.f, 120.f}) w.Rod(u - 8, u + 8, 12.5f, 12.5f, c.grip, 8);
    // Narrow end first: the point is at -366, and the wide end at -326 overlaps the haft, which
    // begins at -330.
    w.Blade(-366, -326, [](float t) { return 12.f * t + 0.5f; }, 10, c.pommel, 3);
    w.Rod(196, 266, 15, 10, c.guard, 8);
    if (variant == 1) {
        // Leaf shape: the power 0.6 moves the widest part toward the socket, to about t = 0.31,
        // where the half width is near 40.
        w.Blade(258, 480, [](float t) { return 42.f * std::sin(kPi * std::pow(t, 0.6f)) * (1 - t * 0.2f) + 0.5f; }, 9, c.blade);
        w.Rod(188, 204, 15, 15, c.gem, 8);  // the red cloth binding
        for (int i = 0; i < 5; ++i) w.Blade(120, 190, [i](float t) { return (7.f - i * 0.4f) * (0.3f + t) + 0.5f; }, 4, c.gem, 3);
    } else if (variant == 2) {
        for (float s : {-1.f, 1.f}) w.Plate({{250, 10 * s}, {290, 60 * s}, {300, 40 * s}, {280, 10 * s}}, 8, c.guard);
        w.Blade(250, 485, [](float t) { return 22.f * (1 - t) + 0.5f; }, 8, c.blade);
        w.Gem(228, 0, 8, c.gem, 12);
    } else {
        w.Plate({{250, 0}, {300, -34}, {290, -16}, {350, -38}, {470, 0}, {350, 38}, {290, 16}, {300, 34}}, 9, c.blade);
        w.Gem(230, 0, 9, c.gem, 12);
    }
    return m;
}

// Only variant 2 changes the shape; 1 and 3 differ in colour alone.
MeshData Hammer(const Mats& c, int variant) {
    MeshData m{"Weapon", {}, {}, false};
    W w{m, -230.f, {}};
    w.turn = glm::mat4(vec4(0, 1, 0, 0), vec4(0, 0, 1, 0), vec4(1, 0, 0, 0), vec4(0, 0, 0, 1));
    w.Rod(-290, 200, 15, 14, c.extra, 8);
    w.Rod(-290, variant == 2 ? -190.f : -170.f, 17.5f, 17.5f, c.grip, 8);
    w.Gem(-298, 0, 19, c.pommel);
    w.Bar(220, 0, 70, 130, 62, 14, c.blade);
    // The bands are larger than the head by 8 in u and 4 in depth, so their faces don't coincide
    // with its own.
    for (float v : {-132.f, 132.f}) w.Bar(220, v, 78, 8, 66, 6, c.guard);
    w.Bar(146, 0, 14, 24, 24, 4, c.guard);
    // 62 is the head's half depth, so each ball stands half out of its face.
    w.Gem(220, 0, variant == 2 ? 15.f : 13.f, c.gem, 62);
    w.Gem(220, 0, variant == 2 ? 15.f : 13.f, c.gem, -62);
    // The same value as ruby, which is local to BuildWeapons and out of reach here.
    if (variant == 2)
        for (float v : {-78.f, 78.f}) w.Gem(220, v, 8, 0xe0213d, 62);
    return m;
}

}  // namespace

// Eighteen rows give 21 models, because the three daggers are built for both hands.
std::vector<std::pair<std::string, Model>> BuildWeapons() {
    // Picture colours: steel, dark iron, gold, pale gold, bronze, woods, leathers, gems, elements.
    const std::uint32_t steel = 0xa3aebd, darkIron = 0x5d6270, gold = 0xe3a532, paleGold = 0xe6cd80, bronze = 0xc2793a,
                        wood = 0x9c6236, darkWood = 0x5e3a26, paleWood = 0xc9a77c, leather = 0x6f4328, redLeather = 0xa52a33,
                        blueLeather = 0x2d4d9e, purpleLeather = 0x4e2a6e, charcoal = 0x3a3338, ruby = 0xe0213d,
                        sapphire = 0x2a66e0, emeraldGem = 0x1caa57, amethyst = 0x9b52d8, crystal = 0x58cdef, ice = 0x9fd8f2,
                        emerald = 0x2fbf6a, fire = 0xff6f1a, obsidian = 0x3b3040, cloth = 0xd8323a;
    struct Def {
        const char* name;
        MeshData (*make)(const Mats&, int);
        int variant;
        Mats mats;  // blade, guard, grip, pommel, gem, extra (haft, inlay, ricasso)
        bool leftHand;
    };
    // A 0 in extra is never drawn: Dagger doesn't read that field, and Sword reads it only for
    // variant 2.
    const Def defs[] = {
        {"Dagger1", Dagger, 1, {steel, bronze, leather, bronze, bronze, 0}, true},
        {"Dagger2", Dagger, 2, {paleGold, gold, redLeather, gold, ruby, 0}, true},
        {"Dagger3", Dagger, 3, {amethyst, darkIron, purpleLeather, amethyst, amethyst, 0}, true},
        {"Sword1", Sword, 1, {steel, darkIron, leather, darkIron, steel, 0}, false},
        {"Sword2", Sword, 2, {steel, gold, blueLeather, gold, sapphire, gold}, false},
        {"Sword3", Sword, 3, {fire, charcoal, redLeather, charcoal, ruby, 0}, false},
        {"GreatSword1", GreatSword, 1, {steel, darkIron, leather, darkIron, steel, steel}, false},
        {"GreatSword2", GreatSword, 2, {steel, gold, darkWood, gold, emeraldGem, gold}, false},
        {"GreatSword3", GreatSword, 3, {crystal, steel, blueLeather, crystal, sapphire, steel}, false},
        {"Axe1", Axe, 1, {steel, darkIron, leather, darkIron, steel, wood}, false},
        {"Axe2", Axe, 2, {gold, gold, redLeather, gold, ruby, darkWood}, false},
        {"Axe3", Axe, 3, {ice, steel, blueLeather, ice, sapphire, paleWood}, false},
        {"Spear1", Spear, 1, {steel, darkIron, darkIron, darkIron, cloth, wood}, false},
        {"Spear2", Spear, 2, {paleGold, gold, gold, gold, sapphire, blueLeather}, false},
        {"Spear3", Spear, 3, {emerald, steel, steel, emerald, emeraldGem, darkWood}, false},
        {"Hammer1", Hammer, 1, {steel, darkIron, leather, darkIron, steel, wood}, false},
        {"Hammer2", Hammer, 2, {gold, gold, purpleLeather, gold, amethyst, darkWood}, false},
        {"Hammer3", Hammer, 3, {obsidian, fire, redLeather, obsidian, fire, charcoal}, false},
    };
    std::vector<std::pair<std::string, Model>> out;
    for (const Def& d : defs) {
        for (int hand = 0; hand < (d.leftHand ? 2 : 1); ++hand) {
            Model model;
            // Built afresh for each hand, so each model owns its mesh, and index 0 below is the
            // only mesh and the only node.
            model.meshes.push_back(d.make(d.mats, d.variant));
            Node n;
            n.name = "Weapon";
            n.mesh = 0;
            // The left hand's copy is turned about its own axis, so its face shows outward too.
            if (hand == 1) n.rotation = glm::angleAxis(kPi, vec3(0, 0, 1));
            model.nodes.push_back(n);
            model.roots.push_back(0);
            model.shadowColor = vec3(0.5f, 0.5f, 0.72f);
            out.emplace_back(std::string(d.name) + (hand ? "L" : "R"), std::move(model));
        }
    }
    return out;
}

}  // namespace characters
