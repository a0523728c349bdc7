/*
 * Checks the mesh container and the built-in primitives without an engine. Most tests start from
 * one four-vertex face and look at what is derived from it: normals, bounds, submesh lists and the
 * version that tells the renderer to refresh its copy. A refused edit must leave both the data and
 * the version alone. The parameterized tests then hold the primitives to one winding rule and to
 * fixed sizes.
 */
#include "engine/core/Log.h"
#include "engine/render/Mesh.h"

#include <gtest/gtest.h>

namespace tf {
namespace {

// The tile face layout: top left, top right, bottom right, bottom left; 0,1,2 and 2,3,0.
std::shared_ptr<Mesh> FaceMesh() {
    // The corners run clockwise for a viewer at negative z who looks along +z, which makes that
    // side the front.
    auto m = std::make_shared<Mesh>();
    m->SetVertices({{-1, 1, 0}, {1, 1, 0}, {1, -1, 0}, {-1, -1, 0}});
    m->SetTriangles({0, 1, 2, 2, 3, 0});
    return m;
}

// For the first triangle the edges from its first corner are (2, 0, 0) and (2, -2, 0). Their cross
// product is (0, 0, -4), which normalizes to -z, toward the viewer.
TEST(Mesh, RecalculateNormalsPointAtTheViewerOfClockwiseTriangles) {
    auto m = FaceMesh();
    m->RecalculateNormals();
    // Stops here if the count is wrong, as the loop below would pass on an empty list.
    ASSERT_EQ(m->normals().size(), 4u);
    for (const auto& n : m->normals()) {
        EXPECT_NEAR(n.x, 0, 1e-6);
        EXPECT_NEAR(n.y, 0, 1e-6);
        EXPECT_NEAR(n.z, -1, 1e-6);  // toward a camera looking along +z
    }
}

TEST(Mesh, BoundsFollowTheVertices) {
    auto m = FaceMesh();
    EXPECT_EQ(m->bounds().center, Vector3(0));
    EXPECT_EQ(m->bounds().extents, Vector3(1, 1, 0));
    // The corners span (0, 0, 0) to (2, 4, 6), so the centre is (1, 2, 3) and the extents, being
    // half the size, are the same numbers.
    m->SetVertices({{0, 0, 0}, {2, 4, 6}, {1, 1, 1}, {0, 0, 0}});
    EXPECT_EQ(m->bounds().center, Vector3(1, 2, 3));
    EXPECT_EQ(m->bounds().extents, Vector3(1, 2, 3));
}

// The face has vertices 0 to 3, so index 4 is out of range, and two indices do not make a
// triangle. Each call logs one error and keeps the old list.
TEST(Mesh, BadTrianglesAreRefusedAndLeaveTheMesh) {
    auto m = FaceMesh();
    const auto version = m->version();
    LogCapture log;
    EXPECT_FALSE(m->SetTriangles({0, 1, 4}));
    EXPECT_FALSE(m->SetTriangles({0, 1}));
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_EQ(m->triangles(), (std::vector<std::uint32_t>{0, 1, 2, 2, 3, 0}));
    EXPECT_EQ(m->version(), version);
}

// The comparison is against the version just before each edit, so both setters have to raise it on
// their own.
TEST(Mesh, ChangesBumpTheVersionSoTheGpuCopyIsRefreshed) {
    auto m = FaceMesh();
    auto v = m->version();
    m->SetUVs({{0, 1}, {1, 1}, {1, 0}, {0, 0}});
    EXPECT_GT(m->version(), v);
    v = m->version();
    m->SetColors(std::vector<Color>(4, Color::red()));
    EXPECT_GT(m->version(), v);
}

TEST(Mesh, SubmeshesKeepTheirOwnTriangles) {
    auto m = FaceMesh();
    m->SetSubMeshCount(2);
    // Submesh 1 is filled before submesh 0 on purpose: triangles() joins the lists by submesh
    // index, not in the order of the calls.
    ASSERT_TRUE(m->SetTriangles({2, 3, 0}, 1));
    m->SetTriangles({0, 1, 2}, 0);
    EXPECT_EQ(m->subMeshCount(), 2);
    EXPECT_EQ(m->GetTriangles(1), (std::vector<std::uint32_t>{2, 3, 0}));
    EXPECT_EQ(m->triangles(), (std::vector<std::uint32_t>{0, 1, 2, 2, 3, 0}));
}

TEST(Mesh, CopiesAreIndependent) {
    auto m = FaceMesh();
    Mesh copy(*m);
    // Changing the copy must not write through to the original, so the vertices cannot be shared
    // storage.
    copy.SetVertices({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
    EXPECT_EQ(m->vertices()[0], Vector3(-1, 1, 0));
}

// Every primitive is closed (or flat) with clockwise-from-outside triangles whose vertex normals agree.
class PrimitiveTest : public ::testing::TestWithParam<PrimitiveType> {};

TEST_P(PrimitiveTest, TrianglesFaceTheWayTheirNormalsPoint) {
    auto m = Mesh::CreatePrimitive(GetParam());
    ASSERT_GT(m->vertexCount(), 0);
    ASSERT_EQ(m->normals().size(), m->vertices().size());
    ASSERT_EQ(m->uv().size(), m->vertices().size());
    const auto tris = m->triangles();
    ASSERT_EQ(tris.size() % 3, 0u);
    ASSERT_GT(tris.size(), 0u);
    for (std::size_t t = 0; t < tris.size(); t += 3) {
        const auto& v = m->vertices();
        // The cross product of two edges points out of the front of a clockwise triangle, as in
        // the face test above. A triangle without area gives zero and fails too, because the check
        // is strict.
        Vector3 face = glm::cross(v[tris[t + 1]] - v[tris[t]], v[tris[t + 2]] - v[tris[t]]);
        // The sum is enough, since the sign of the dot product does not depend on its length.
        Vector3 n = m->normals()[tris[t]] + m->normals()[tris[t + 1]] + m->normals()[tris[t + 2]];
        EXPECT_GT(glm::dot(face, n), 0) << "triangle " << t / 3;
    }
}

// Heights are exact, but the width of a round shape gets 0.02 of slack, because a ring of straight
// segments need not have vertices at both ends of the x axis. The flat shapes must have a
// thickness of exactly 0.
TEST_P(PrimitiveTest, SizesAreTheUsualOnes) {
    auto m = Mesh::CreatePrimitive(GetParam());
    Vector3 size = m->bounds().size();
    switch (GetParam()) {
        case PrimitiveType::Cube: EXPECT_NEAR(size.x, 1, 1e-5); EXPECT_NEAR(size.y, 1, 1e-5); break;
        case PrimitiveType::Sphere: EXPECT_NEAR(size.y, 1, 1e-5); EXPECT_NEAR(size.x, 1, 0.02); break;
        case PrimitiveType::Capsule: EXPECT_NEAR(size.y, 2, 1e-5); EXPECT_NEAR(size.x, 1, 0.02); break;
        case PrimitiveType::Cylinder: EXPECT_NEAR(size.y, 2, 1e-5); EXPECT_NEAR(size.x, 1, 0.02); break;
        case PrimitiveType::Cone: EXPECT_NEAR(size.y, 1, 1e-5); EXPECT_NEAR(size.x, 1, 0.02); break;
        case PrimitiveType::Plane: EXPECT_NEAR(size.x, 10, 1e-5); EXPECT_NEAR(size.z, 10, 1e-5); EXPECT_EQ(size.y, 0); break;
        case PrimitiveType::Quad: EXPECT_NEAR(size.x, 1, 1e-5); EXPECT_EQ(size.z, 0); EXPECT_EQ(m->normals()[0], Vector3(0, 0, -1)); break;
    }
}

// A new primitive type has to be listed here to be tested. It also needs a case in the switch
// above, which has no default and would check nothing for it.
INSTANTIATE_TEST_SUITE_P(All, PrimitiveTest,
                         ::testing::Values(PrimitiveType::Sphere, PrimitiveType::Capsule, PrimitiveType::Cylinder,
                                           PrimitiveType::Cube, PrimitiveType::Plane, PrimitiveType::Quad,
                                           PrimitiveType::Cone));

}  // namespace
}  // namespace tf
