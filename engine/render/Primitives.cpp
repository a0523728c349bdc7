// The primitive meshes, sized like the usual engine primitives: a 1 x 1 quad facing -z, a 10 x 10 plane
// facing +y, a unit cube, a sphere of diameter 1, a capsule and a cylinder of height 2 and radius 0.5, and a
// cone of height 1 with a base of radius 0.5.
#include "engine/render/Mesh.h"

#include "engine/assets/AssetDatabase.h"

#include <array>
#include <cmath>

namespace tf {
namespace {

constexpr float kPi = 3.14159265358979323846f;

// Collects one mesh as parallel arrays: entry i of v, n and uv describes the same vertex, and tris
// holds indices into them. Add vertices through Vertex so the arrays stay the same length.
struct Builder {
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<std::uint32_t> tris;

    std::uint32_t Vertex(Vector3 p, Vector3 normal, Vector2 t) {
        v.push_back(p);
        n.push_back(normal);
        uv.push_back(t);
        return static_cast<std::uint32_t>(v.size() - 1);
    }
    // Adds a triangle, turned so that it is clockwise seen from the side its vertex normals point to.
    void Tri(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        // The cross product gives the side the triangle faces and the summed normals the side it
        // should face. When they disagree, swapping b and c reverses the winding, so callers may
        // pass corners in either direction. The quad's first triangle has face (0, 0, -1) and want
        // (0, 0, -3), a dot product of 3, and is kept as it is.
        Vector3 face = glm::cross(v[b] - v[a], v[c] - v[a]);
        Vector3 want = n[a] + n[b] + n[c];
        if (glm::dot(face, want) < 0) std::swap(b, c);
        tris.insert(tris.end(), {a, b, c});
    }
    // The corners must follow the outline, in either direction, because both triangles share the
    // diagonal a-c. A crossed order would make them overlap.
    void QuadTris(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {  // a b c d around
        Tri(a, b, c);
        Tri(a, c, d);
    }
    // Hands the arrays over to the mesh, so a Builder is spent after one call. Bounds come last
    // because they depend on the vertices.
    std::shared_ptr<Mesh> Build(const char* name) {
        auto m = std::make_shared<Mesh>();
        m->SetName(name);
        m->SetVertices(std::move(v));
        m->SetNormals(std::move(n));
        m->SetUVs(std::move(uv));
        m->SetTriangles(std::move(tris));
        m->RecalculateBounds();
        return m;
    }
};

std::shared_ptr<Mesh> Quad() {
    Builder b;
    Vector3 n{0, 0, -1};
    auto bl = b.Vertex({-0.5f, -0.5f, 0}, n, {0, 0});
    auto br = b.Vertex({0.5f, -0.5f, 0}, n, {1, 0});
    auto tl = b.Vertex({-0.5f, 0.5f, 0}, n, {0, 1});
    auto tr = b.Vertex({0.5f, 0.5f, 0}, n, {1, 1});
    b.QuadTris(bl, tl, tr, br);
    return b.Build("Quad");
}

// A grid of 11 x 11 vertices, as 10 cells need one more vertex than cells on each side. Positions
// run from +5 down to -5 while the uv runs from 1 down to 0, so u grows with x and v with z.
std::shared_ptr<Mesh> Plane() {
    Builder b;
    const int cells = 10;
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x)
            b.Vertex({5.f - x, 0, 5.f - z}, {0, 1, 0}, {1.f - float(x) / cells, 1.f - float(z) / cells});
    // Vertices were added row by row, so a step in z skips 11 entries: at(3, 2) is 2 * 11 + 3 =
    // 25.
    auto at = [&](int x, int z) { return static_cast<std::uint32_t>(z * (cells + 1) + x); };
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x) b.QuadTris(at(x, z), at(x + 1, z), at(x + 1, z + 1), at(x, z + 1));
    return b.Build("Plane");
}

// Each face gets four vertices of its own, 24 in all, since corners shared between faces could not
// keep flat normals or separate uvs.
std::shared_ptr<Mesh> Cube() {
    Builder b;
    const std::array<Vector3, 6> normals{{{0, 0, -1}, {0, 0, 1}, {-1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}}};
    for (const Vector3& n : normals) {
        // Two axes spanning the face.
        Vector3 u = std::abs(n.y) > 0.5f ? Vector3(1, 0, 0) : glm::normalize(glm::cross(Vector3(0, 1, 0), n));
        Vector3 w = glm::cross(n, u);
        Vector3 c = n * 0.5f;
        auto p0 = b.Vertex(c - u * 0.5f - w * 0.5f, n, {0, 0});
        auto p1 = b.Vertex(c + u * 0.5f - w * 0.5f, n, {1, 0});
        auto p2 = b.Vertex(c + u * 0.5f + w * 0.5f, n, {1, 1});
        auto p3 = b.Vertex(c - u * 0.5f + w * 0.5f, n, {0, 1});
        b.QuadTris(p0, p1, p2, p3);
    }
    return b.Build("Cube");
}

// A surface of revolution around y: profile points (radius, y, normal in the rz plane, v).
struct ProfilePoint {
    float r, y;
    Vector2 normal;  // (radial, y)
    float v;
};

// Sweeps the profile around y, one ring of vertices per point, and joins neighbouring rings. It
// appends to the builder, so base offsets the indices past vertices already there. It closes no
// ends: flat ends need Cap.
void Revolve(Builder& b, const std::vector<ProfilePoint>& profile, int segments) {
    std::uint32_t base = static_cast<std::uint32_t>(b.v.size());
    for (const auto& p : profile) {
        // The last vertex of a ring repeats the first position with u = 1 instead of 0. Without it
        // the last segment would squeeze the whole texture backwards into one strip.
        for (int s = 0; s <= segments; ++s) {
            float a = 2 * kPi * float(s) / segments;
            Vector3 radial{std::sin(a), 0, std::cos(a)};
            Vector3 normal = radial * p.normal.x + Vector3(0, p.normal.y, 0);
            b.Vertex({radial.x * p.r, p.y, radial.z * p.r}, Vec::Normalized(normal), {float(s) / segments, p.v});
        }
    }
    const std::uint32_t row = static_cast<std::uint32_t>(segments + 1);
    for (std::uint32_t i = 0; i + 1 < profile.size(); ++i) {
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
            std::uint32_t a = base + i * row + s, c = base + (i + 1) * row + s;
            // Degenerate triangles at the poles are skipped.
            bool lowPole = profile[i].r < 1e-6f, highPole = profile[i + 1].r < 1e-6f;
            // At a pole the whole ring sits on one point, so the triangle with two corners there
            // has no area. The radius is compared with a small threshold because the cosine of a
            // rounded 90 degrees is not exactly 0.
            if (!lowPole) b.Tri(a, a + 1, c + 1);
            if (!highPole) b.Tri(a, c + 1, c);
            if (lowPole && highPole) continue;
        }
    }
}

// Makes a flat disc as a fan around a centre vertex, with normals of its own so the rim stays a
// hard edge against the side. The same index order serves both directions, as Tri turns the
// triangles of the downward cap.
void Cap(Builder& b, float y, float r, bool up, int segments) {
    Vector3 n{0, up ? 1.f : -1.f, 0};
    auto centre = b.Vertex({0, y, 0}, n, {0.5f, 0.5f});
    std::uint32_t first = static_cast<std::uint32_t>(b.v.size());
    for (int s = 0; s <= segments; ++s) {
        float a = 2 * kPi * float(s) / segments;
        b.Vertex({std::sin(a) * r, y, std::cos(a) * r}, n, {0.5f + std::sin(a) * 0.5f, 0.5f + std::cos(a) * 0.5f});
    }
    for (int s = 0; s < segments; ++s) b.Tri(centre, first + s, first + s + 1);
}

// The profile is a half circle from the bottom pole to the top. On a sphere the normal is the unit
// direction (cos, sin) and the position half of it.
std::shared_ptr<Mesh> Sphere() {
    Builder b;
    const int rings = 16, segments = 24;
    std::vector<ProfilePoint> profile;
    for (int i = 0; i <= rings; ++i) {
        float phi = kPi * float(i) / rings - kPi / 2;  // -90 .. 90 degrees
        profile.push_back({0.5f * std::cos(phi), 0.5f * std::sin(phi), {std::cos(phi), std::sin(phi)}, float(i) / rings});
    }
    Revolve(b, profile, segments);
    return b.Build("Sphere");
}

// Both hemispheres include their equator, at y = -0.5 and y = 0.5. Revolve joins these two rings
// into the straight wall, which takes v from 0.25 to 0.75.
std::shared_ptr<Mesh> Capsule() {
    Builder b;
    const int half = 8, segments = 24;
    std::vector<ProfilePoint> profile;
    for (int i = 0; i <= half; ++i) {  // bottom hemisphere
        float phi = -kPi / 2 + (kPi / 2) * float(i) / half;
        profile.push_back({0.5f * std::cos(phi), -0.5f + 0.5f * std::sin(phi), {std::cos(phi), std::sin(phi)},
                           0.25f * float(i) / half});
    }
    for (int i = 0; i <= half; ++i) {  // top hemisphere
        float phi = (kPi / 2) * float(i) / half;
        profile.push_back({0.5f * std::cos(phi), 0.5f + 0.5f * std::sin(phi), {std::cos(phi), std::sin(phi)},
                           0.75f + 0.25f * float(i) / half});
    }
    Revolve(b, profile, segments);
    return b.Build("Capsule");
}

std::shared_ptr<Mesh> Cylinder() {
    Builder b;
    const int segments = 24;
    Revolve(b, {{0.5f, -1, {1, 0}, 0}, {0.5f, 1, {1, 0}, 1}}, segments);
    Cap(b, 1, 0.5f, true, segments);
    Cap(b, -1, 0.5f, false, segments);
    return b.Build("Cylinder");
}

std::shared_ptr<Mesh> Cone() {
    Builder b;
    const int segments = 24;
    // Side normals lean up by the slope: radius 0.5 over height 1.
    Vector2 n = glm::normalize(Vector2(1, 0.5f));
    Revolve(b, {{0.5f, -0.5f, n, 0}, {0, 0.5f, n, 1}}, segments);
    Cap(b, -0.5f, 0.5f, false, segments);
    return b.Build("Cone");
}

}  // namespace

// Builds a new mesh on each call, unlike Primitive(), which shares one per type. A value outside
// the enum gives a cube.
std::shared_ptr<Mesh> Mesh::CreatePrimitive(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Sphere: return Sphere();
        case PrimitiveType::Capsule: return Capsule();
        case PrimitiveType::Cylinder: return Cylinder();
        case PrimitiveType::Cube: return Cube();
        case PrimitiveType::Plane: return Plane();
        case PrimitiveType::Quad: return Quad();
        case PrimitiveType::Cone: return Cone();
    }
    return Cube();
}

namespace {
// Indexed by the numeric value of PrimitiveType, so the order must follow the enum.
constexpr std::array<const char*, 7> kPrimitiveNames = {"Sphere", "Capsule", "Cylinder", "Cube", "Plane", "Quad", "Cone"};

// Taking the type as a template argument gives each primitive a plain function without state,
// whose address can be registered.
template <PrimitiveType type>
std::shared_ptr<Asset> MakePrimitive() {
    return Mesh::CreatePrimitive(type);
}

// The primitives are built-in assets, so files name them ("builtin:Cube"). Called at start-up and,
// in case a primitive is asked for before that, from Primitive().
bool RegisterPrimitives() {
    using P = PrimitiveType;
    AssetDatabase::RegisterBuiltin(Mesh::PrimitivePath(P::Sphere), &MakePrimitive<P::Sphere>);
    AssetDatabase::RegisterBuiltin(Mesh::PrimitivePath(P::Capsule), &MakePrimitive<P::Capsule>);
    AssetDatabase::RegisterBuiltin(Mesh::PrimitivePath(P::Cylinder), &MakePrimitive<P::Cylinder>);
    AssetDatabase::RegisterBuiltin(Mesh::PrimitivePath(P::Cube), &MakePrimitive<P::Cube>);
    AssetDatabase::RegisterBuiltin(Mesh::PrimitivePath(P::Plane), &MakePrimitive<P::Plane>);
    AssetDatabase::RegisterBuiltin(Mesh::PrimitivePath(P::Quad), &MakePrimitive<P::Quad>);
    AssetDatabase::RegisterBuiltin(Mesh::PrimitivePath(P::Cone), &MakePrimitive<P::Cone>);
    return true;
}
// The initialiser exists for its side effect. Its order relative to static objects of other source
// files is not fixed, which is why Primitive() registers too and RegisterBuiltin can receive the
// same path twice.
[[maybe_unused]] const bool kPrimitivesRegistered = RegisterPrimitives();
}  // namespace

std::string Mesh::PrimitivePath(PrimitiveType type) {
    auto i = static_cast<std::size_t>(type);
    return std::string("builtin:") + (i < kPrimitiveNames.size() ? kPrimitiveNames[i] : "Cube");
}

// Returns the one shared mesh of a type, so a change made to it shows wherever it is used. A value
// outside the enum gives nullptr.
std::shared_ptr<Mesh> Mesh::Primitive(PrimitiveType type) {
    static const bool registered = RegisterPrimitives();
    (void)registered;
    // Kept for the whole process and never destroyed (the built-in table holds them too): objects must
    // not outlive the object table at exit.
    static auto* cache = new std::array<std::shared_ptr<Mesh>, 7>();
    auto i = static_cast<std::size_t>(type);
    if (i >= cache->size()) return nullptr;
    auto& slot = (*cache)[i];
    // The cast is unchecked and relies on MakePrimitive returning a Mesh for these paths. An empty
    // result is not remembered, so the next call asks again.
    if (!slot) slot = std::static_pointer_cast<Mesh>(AssetDatabase::Builtin(PrimitivePath(type)));
    return slot;
}

}  // namespace tf
