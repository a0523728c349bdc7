// What each kind of virtual camera shows: following, looking, orbiting, and the group cameras.
#include "tests/engine/camera/CameraRig.h"

#include "engine/camera/BlendListCamera.h"
#include "engine/camera/ClearShotCamera.h"
#include "engine/camera/DollyCamera.h"
#include "engine/camera/FreeLookCamera.h"
#include "engine/camera/MixingCamera.h"
#include "engine/camera/StateDrivenCamera.h"

#include <gtest/gtest.h>

#include <string_view>

namespace tf {
namespace {

using test::CameraRig;

constexpr float kEps = 1e-3f;

void ExpectNear(const Vector3& a, const Vector3& b, float eps = kEps) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// A camera that aims at `target` sees it in the middle of the view: straight ahead in camera space.
void ExpectLooksAt(const CameraRig& rig, const Vector3& target) {
    Vector3 forward = rig.cameraObject->transform()->forward();
    Vector3 to = glm::normalize(target - rig.position());
    EXPECT_GT(glm::dot(forward, to), 0.9999f);
}

struct KindsTest : ::testing::Test {
    CameraRig rig;
    GameObject* target = GameObject::Create("Target");
    KindsTest() { rig.brain->defaultBlend.style = CameraBlendStyle::Cut; }
};

TEST_F(KindsTest, FollowKeepsTheOffsetAndDampsTheWayThere) {
    auto* cam = rig.Make("Follow", {50, 50, 50});
    cam->SetFollow(target->transform());
    cam->SetLookAt(target->transform());
    cam->body().followOffset = {0, 3, -6};
    cam->body().damping = {0.5f, 0.5f, 0.5f};
    rig.runner.Frame();
    ExpectNear(rig.position(), {0, 3, -6});  // the first frame takes the offset at once
    ExpectLooksAt(rig, {0, 0, 0});

    target->transform()->SetPosition({10, 0, 0});
    rig.runner.Frame();
    float x = rig.position().x;
    EXPECT_GT(x, 0);
    EXPECT_LT(x, 5) << "damped: part of the way in one frame";
    rig.runner.RunFrames(29);  // 0.5 s: 99 % of the way
    EXPECT_NEAR(rig.position().x, 9.9f, 0.02f);

    cam->body().damping = Vector3(0);
    rig.runner.Frame();
    ExpectNear(rig.position(), {10, 3, -6});
    ExpectLooksAt(rig, {10, 0, 0});
}

TEST_F(KindsTest, FollowInTargetSpaceTurnsWithTheTarget) {
    auto* cam = rig.Make("Follow", {0, 0, 0});
    cam->SetFollow(target->transform());
    cam->body().followOffset = {0, 0, -5};
    cam->body().damping = Vector3(0);
    cam->body().targetSpace = true;
    target->transform()->SetRotation(Quaternion::Euler(0, 90, 0));  // facing +x: behind it is -x
    rig.runner.Frame();
    ExpectNear(rig.position(), {-5, 0, 0});
}

TEST_F(KindsTest, FixedCameraIsItsTransform) {
    auto* cam = rig.Make("Fixed", {1, 2, 3}, 10, 35);
    cam->transform()->SetRotation(Quaternion::Euler(10, 20, 0));
    rig.runner.Frame();
    ExpectNear(rig.position(), {1, 2, 3});
    EXPECT_LT(Quaternion::Angle(rig.cameraObject->transform()->rotation(), Quaternion::Euler(10, 20, 0)), 0.01f);
    EXPECT_FLOAT_EQ(rig.fov(), 35);
}

TEST_F(KindsTest, FreeLookOrbitsAndLooksAtTheTarget) {
    auto* cam = rig.Make<FreeLookCamera>("Orbit", {0, 0, 0});
    cam->SetFollow(target->transform());
    cam->body().damping = Vector3(0);
    cam->orbitRadius = 4;
    cam->orbitHeight = 1;
    cam->orbitSpeed = 90;
    rig.runner.Frame();
    ExpectNear(rig.position(), {0, 1, -4});
    ExpectLooksAt(rig, {0, 0, 0});
    rig.runner.RunFrames(60);  // a quarter turn: yaw 90 puts "behind" at -x
    ExpectNear(rig.position(), {-4, 1, 0}, 0.01f);
    ExpectLooksAt(rig, {0, 0, 0});
}

// An L-shaped track of length 10: 6 along x, then 4 along z.
TEST_F(KindsTest, DollyRidesItsTrackByPositionOrTowardsTheTarget) {
    auto* dolly = rig.Make<DollyCamera>("Dolly", {0, 0, 0});
    dolly->path = {{0, 2, 0}, {6, 2, 0}, {6, 2, 4}};
    dolly->body().damping = Vector3(0);
    dolly->SetLookAt(target->transform());
    target->transform()->SetPosition({3, 0, 10});
    dolly->pathPosition = 0.8f;
    rig.runner.Frame();
    ExpectNear(rig.position(), {6, 2, 2});
    ExpectLooksAt(rig, {3, 0, 10});

    dolly->autoDolly = true;
    dolly->SetFollow(target->transform());
    target->transform()->SetPosition({2, 0, -3});
    rig.runner.Frame();
    ExpectNear(rig.position(), {2, 2, 0});
    EXPECT_NEAR(dolly->pathPosition, 0.2f, kEps);
    dolly->pathPosition = 5;  // out of range: the end of the track
    dolly->autoDolly = false;
    rig.runner.Frame();
    ExpectNear(rig.position(), {6, 2, 4});
}

// Three children around the target; the one aimed at it is shown even if created first.
TEST_F(KindsTest, ClearShotPicksTheChildWithTheBestView) {
    auto* group = rig.Make<ClearShotCamera>("ClearShot", {0, 0, 0});
    auto* away = rig.Make("Away", {0, 0, -5});
    away->transform()->SetRotation(Quaternion::Euler(0, 180, 0));
    auto* aimed = rig.Make("Aimed", {5, 0, 0});
    aimed->SetLookAt(target->transform());
    auto* askew = rig.Make("Askew", {0, 0, -5});
    askew->transform()->SetRotation(Quaternion::Euler(0, 30, 0));
    for (auto* c : {away, aimed, askew}) {
        c->transform()->SetParent(group->transform());
        group->childCameras.push_back(c);
        if (c != aimed) c->SetLookAt(nullptr);
    }
    away->SetFollow(target->transform());  // has a target, but looks away from it
    askew->SetFollow(target->transform());
    away->body().followOffset = {0, 0, -5};
    askew->body().followOffset = {0, 0, -5};
    rig.runner.Frame();
    EXPECT_EQ(rig.brain->activeVirtualCamera(), group) << "children never compete on their own";
    EXPECT_EQ(group->liveChild(), aimed);
    ExpectNear(rig.position(), {5, 0, 0});

    aimed->SetPriority(1);  // a lower priority loses whatever its view
    rig.runner.Frame();
    EXPECT_EQ(group->liveChild(), askew);
}

TEST_F(KindsTest, StateDrivenFollowsTheStateAndBlends) {
    auto* group = rig.Make<StateDrivenCamera>("States", {0, 0, 0});
    group->defaultBlend = {CameraBlendStyle::Linear, 1};
    auto* run = rig.Make("RunCam", {0, 0, 0});
    auto* attack = rig.Make("AttackCam", {0, 6, 0});
    group->instructions = {{"Run", run}, {"Attack", attack}};
    std::string_view state = "Run";
    group->SetStateProvider([&state] { return state; });
    rig.runner.Frame();
    EXPECT_EQ(group->liveChild(), run);
    state = "Attack";
    rig.runner.Frame();
    EXPECT_EQ(group->liveChild(), attack);
    EXPECT_TRUE(group->IsBlending());
    rig.runner.RunFrames(30);
    EXPECT_NEAR(rig.position().y, 3, kEps);
    state = "Unknown";  // no mapping: the first live child
    rig.runner.RunFrames(61);
    EXPECT_EQ(group->liveChild(), run);
    ExpectNear(rig.position(), {0, 0, 0});
}

TEST_F(KindsTest, BlendListPlaysItsShotsInOrderAndLoops) {
    auto* list = rig.Make<BlendListCamera>("Shots", {0, 0, 0});
    auto* a = rig.Make("A", {0, 0, 0});
    auto* b = rig.Make("B", {6, 0, 0});
    list->shots = {{a, 1, {CameraBlendStyle::Cut, 0}}, {b, 1, {CameraBlendStyle::Linear, 0.5f}}};
    list->loop = true;
    rig.runner.Frame();
    EXPECT_EQ(list->currentShot(), 0);
    ExpectNear(rig.position(), {0, 0, 0});
    rig.runner.RunFrames(61);  // just past 1 s: the second shot starts blending in
    EXPECT_EQ(list->currentShot(), 1);
    rig.runner.RunFrames(15);  // a quarter second of a half-second linear blend
    EXPECT_NEAR(rig.position().x, 3, kEps);
    rig.runner.RunFrames(45);  // past 2 s: back to the first, cut
    EXPECT_EQ(list->currentShot(), 0);
    ExpectNear(rig.position(), {0, 0, 0});
}

TEST_F(KindsTest, MixingCameraWeighsItsChildren) {
    auto* mix = rig.Make<MixingCamera>("Mix", {0, 0, 0});
    auto* a = rig.Make("A", {0, 0, 0}, 10, 40);
    auto* b = rig.Make("B", {8, 0, 0}, 10, 80);
    mix->childCameras = {a, b};
    mix->weights = {1, 3};
    rig.runner.Frame();
    ExpectNear(rig.position(), {6, 0, 0});
    EXPECT_NEAR(rig.fov(), 70, kEps);
    mix->SetWeight(1, 0);
    rig.runner.Frame();
    ExpectNear(rig.position(), {0, 0, 0});
}

}  // namespace
}  // namespace tf
