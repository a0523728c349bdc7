// Camera conversions, headless: pure math on the transform and the screen size.
#include "engine/app/EngineRunner.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace tf {
namespace {

// Compares component by component, so a failure tells which axis is off. The default tolerance
// suits values computed once; the round trips below pass a wider one because rounding adds up over
// two conversions.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Gives a test an engine with a fixed portrait screen and one camera at (1, 2, -10). The camera
// keeps its default rotation, looking along +z, and gets no tag, which the test of Camera::main
// relies on. The expected pixels and distances below are worked out from these numbers, so
// changing them here breaks those tests.
class CameraTest : public ::testing::Test {
protected:
    CameraTest() : runner(Config()) {
        GameObject* g = GameObject::Create("Camera");
        g->transform()->SetPosition({1, 2, -10});
        camera = g->AddComponent<Camera>();
    }
    // Static because it runs in the initializer list, before the fixture's members exist. The
    // centre pixel of this screen is (540, 960).
    static EngineConfig Config() {
        EngineConfig c;
        c.screenWidth = 1080;
        c.screenHeight = 1920;
        return c;
    }
    EngineRunner runner;
    Camera* camera = nullptr;
};

TEST_F(CameraTest, CentreRayLooksAlongForwardFromTheNearPlane) {
    Ray r = camera->ScreenPointToRay({540, 960, 0});
    ExpectNear(r.direction, {0, 0, 1});
    // The ray starts on the near plane, not at the camera: with the default near distance of 0.3
    // its z is -10 + 0.3 = -9.7.
    ExpectNear(r.origin, {1, 2, -10 + 0.3f});
    camera->transform()->SetRotation(Quaternion::Euler(0, 90, 0));  // yaw 90: facing +x
    r = camera->ScreenPointToRay({540, 960, 0});
    ExpectNear(r.direction, {1, 0, 0});
}

// Builds the expected corner directions by hand. Half of 60 degrees gives halfV = tan 30 = 0.577,
// and the aspect 1080 / 1920 = 0.5625 narrows halfH to about 0.325. The field of view is thus the
// vertical one.
TEST_F(CameraTest, CornerRaysSpanTheFieldOfView) {
    camera->SetFieldOfView(60);
    const float halfV = std::tan(30 * Mathf::Deg2Rad), halfH = halfV * camera->aspect();
    // The signs sx and sy pair a pixel with its side of the view: (0, 0) is the bottom left
    // corner, so both are -1 there.
    struct Corner { Vector3 screen; float sx, sy; };
    for (const Corner& c : {Corner{{0, 0, 0}, -1, -1}, Corner{{1080, 0, 0}, 1, -1}, Corner{{0, 1920, 0}, -1, 1},
                            Corner{{1080, 1920, 0}, 1, 1}}) {
        Ray r = camera->ScreenPointToRay(c.screen);
        ExpectNear(r.direction, glm::normalize(Vector3(c.sx * halfH, c.sy * halfV, 1)));
    }
    EXPECT_NEAR(camera->aspect(), 1080.f / 1920.f, 1e-6);
}

// Uses a rotation about three axes, so that a swapped axis or sign cannot cancel out, and repeats
// the checks in both projections.
TEST_F(CameraTest, WorldScreenViewportRoundTrips) {
    camera->transform()->SetRotation(Quaternion::Euler(20, -35, 5));
    for (bool ortho : {false, true}) {
        camera->SetOrthographic(ortho);
        for (Vector3 world : {Vector3(0, 0, 0), Vector3(3, -1, 4), Vector3(-2, 5, 1)}) {
            Vector3 screen = camera->WorldToScreenPoint(world);
            ExpectNear(camera->ScreenToWorldPoint(screen), world, 2e-3f);
            Vector3 viewport = camera->WorldToViewportPoint(world);
            ExpectNear(camera->ViewportToWorldPoint(viewport), world, 2e-3f);
            // Pixels run into the thousands while viewport values stay near 0 to 1, so the same
            // relative error needs a wider tolerance here.
            ExpectNear(camera->ViewportToScreenPoint(viewport), screen, 1e-2f);
            // z is the distance in front of the camera, along its forward axis.
            EXPECT_NEAR(screen.z, glm::dot(world - camera->transform()->position(), camera->transform()->forward()), 1e-3);
        }
    }
}

// Takes a point 25 units along the ray of an off-centre pixel and expects to land on that pixel
// again, within a twentieth of a pixel.
TEST_F(CameraTest, PointsOnAScreenRayProjectBackToThatPixel) {
    camera->transform()->SetRotation(Quaternion::Euler(10, 15, 0));
    Ray r = camera->ScreenPointToRay({200, 1500, 0});
    Vector3 p = camera->WorldToScreenPoint(r.GetPoint(25));
    EXPECT_NEAR(p.x, 200, 0.05);
    EXPECT_NEAR(p.y, 1500, 0.05);
}

// A lens shift moves the picture, not the camera: what lies ahead is drawn off centre, in both
// projections, and a screen ray still passes through what is drawn at its pixel.
TEST_F(CameraTest, ALensShiftDrawsTheAxisOffCentreAndRaysFollowIt) {
    for (bool ortho : {false, true}) {
        SCOPED_TRACE(ortho ? "orthographic" : "perspective");
        camera->SetOrthographic(ortho);
        camera->SetLensShift({0.1f, -0.25f});
        // The point (1, 2, 0) lies straight ahead of the camera, so without a shift it would be at
        // (0.5, 0.5). The shift is added in viewport units: 0.5 + 0.1 = 0.6 and 0.5 - 0.25 = 0.25.
        const Vector3 ahead = camera->WorldToViewportPoint({1, 2, 0});
        EXPECT_NEAR(ahead.x, 0.6f, 1e-4f);
        EXPECT_NEAR(ahead.y, 0.25f, 1e-4f);
        for (Vector3 world : {Vector3(3, -1, 4), Vector3(-2, 5, 20)}) {
            const Vector3 screen = camera->WorldToScreenPoint(world);
            const Ray ray = camera->ScreenPointToRay(screen);
            // Finds the spot on the ray nearest to the world point by projecting onto the
            // normalized direction. It equals the point just when the ray passes through it.
            const Vector3 along = ray.origin + glm::normalize(ray.direction) * glm::dot(world - ray.origin, glm::normalize(ray.direction));
            ExpectNear(along, world, 2e-2f);
        }
    }
    camera->SetLensShift({0, 0});
    camera->SetOrthographic(false);
}

// The rect covers the right half and bottom half of the screen, pixels 540 to 1080 by 0 to 960.
// Its middle is (810, 480), which must read as viewport (0.5, 0.5) and look straight ahead. The
// depth 3 passes through unchanged.
TEST_F(CameraTest, ViewportRectMapsScreenPointsIntoIt) {
    camera->SetRect({0.5f, 0, 0.5f, 0.5f});
    EXPECT_EQ(camera->pixelRect(), Rect(540, 0, 540, 960));
    Vector3 v = camera->ScreenToViewportPoint({810, 480, 3});
    ExpectNear(v, {0.5f, 0.5f, 3});
    ExpectNear(camera->ScreenPointToRay({810, 480, 0}).direction, {0, 0, 1});
}

// With a target texture the size and aspect come from the texture, 256 / 128 = 2, and no longer
// from the screen.
TEST_F(CameraTest, TargetTextureSetsThePixelSize) {
    camera->SetTargetTexture(std::make_shared<RenderTexture>(256, 128));
    EXPECT_EQ(camera->pixelWidth(), 256);
    EXPECT_EQ(camera->pixelHeight(), 128);
    EXPECT_NEAR(camera->aspect(), 2, 1e-6);
}

TEST_F(CameraTest, WorldToCameraMatrixMirrorsDepthAndCanBeOverridden) {
    Matrix4x4 v = camera->worldToCameraMatrix();
    // A point ahead of the camera has negative camera-space z.
    Vector4 ahead = v * Vector4(1, 2, 0, 1);
    // The camera stands at z = -10, so this point is 10 units ahead and reads as -10 in camera
    // space.
    EXPECT_NEAR(ahead.z, -10, 1e-4);
    Vector3 before = camera->WorldToScreenPoint({1, 2, 0});
    // A shake: move the view one unit right in camera space; the world point moves left on screen.
    camera->SetWorldToCameraMatrix(glm::translate(Matrix4x4(1), Vector3(-1, 0, 0)) * v);
    EXPECT_LT(camera->WorldToScreenPoint({1, 2, 0}).x, before.x - 1);
    camera->transform()->SetPosition({50, 50, 50});  // the override holds while the object moves
    EXPECT_LT(camera->WorldToScreenPoint({1, 2, 0}).x, before.x - 1);
    camera->ResetWorldToCameraMatrix();
    // After the reset the view follows the transform again. The camera is now at (50, 50, 50), so
    // this point is 10 units straight ahead, just as (1, 2, 0) was at the start, and must give the
    // same pixel and depth.
    ExpectNear(camera->WorldToScreenPoint({50, 50, 60}), before);
}

// The fixture's camera has no tag, so main is null until the tagged one appears and again once
// that is disabled. The final count of 1 is the fixture's camera: a disabled camera leaves the
// list too.
TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    GameObject* other = GameObject::Create("Other");
    other->SetTag("MainCamera");
    auto* tagged = other->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), tagged);
    tagged->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_EQ(Camera::allCamerasCount(), 1);
}

// The texture camera comes first although its depth of 10 is the highest, since a texture has to
// be ready before a screen camera can show it. The others follow by rising depth, with the
// fixture's untouched camera falling between -1 and 5.
TEST_F(CameraTest, CamerasRenderTexturesFirstThenByDepth) {
    auto* a = GameObject::Create("A")->AddComponent<Camera>();
    a->SetDepth(5);
    auto* b = GameObject::Create("B")->AddComponent<Camera>();
    b->SetDepth(-1);
    auto* t = GameObject::Create("T")->AddComponent<Camera>();
    t->SetDepth(10);
    t->SetTargetTexture(std::make_shared<RenderTexture>(8, 8));
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{t, b, camera, a}));
}

}  // namespace
}  // namespace tf
