/*
 * Pins the rules that engine code relies on in its math: turning directions and axis order,
 * rounding, damping, the random stream, and world and local poses. Inputs are small enough to work
 * out the results by hand. Only the transform test starts an EngineRunner, because it creates game
 * objects; Random is shared state, so its test seeds it first.
 */
#include "engine/app/EngineRunner.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/object/GameObject.h"

#include <gtest/gtest.h>

namespace tf {
namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(MathTest, RotationsFollowTheLeftHandedConventions) {
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vec3::forward, Vec3::right);
    ExpectNear(Quaternion::Euler(90, 0, 0) * Vec3::forward, Vec3::down);
    ExpectNear(Quaternion::Euler(0, 0, 90) * Vec3::right, Vec3::up);
    // z first, then x, then y
    Quaternion q = Quaternion::Euler(30, 40, 50);
    // The rightmost factor acts first, so the z turn stands last in the product.
    Quaternion composed = Quaternion::Euler(0, 40, 0) * Quaternion::Euler(30, 0, 0) * Quaternion::Euler(0, 0, 50);
    EXPECT_NEAR(Quaternion::Angle(q, composed), 0, 1e-3f);
    ExpectNear(q.eulerAngles(), {30, 40, 50}, 1e-2f);
    Quaternion look = Quaternion::LookRotation({1, 0, 1});
    ExpectNear(look * Vec3::forward, glm::normalize(Vector3(1, 0, 1)));
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 90, 0)), 90, 1e-3f);
}

TEST(MathTest, RoundsHalvesToEven) {
    struct Case { float in; int out; };
    // 0.5 and 2.5 tell this rule from rounding halves away from zero, which would give 1 and 3;
    // 1.5 comes out as 2 either way.
    for (auto c : {Case{0.5f, 0}, Case{1.5f, 2}, Case{2.5f, 2}, Case{-0.5f, 0}, Case{-1.5f, -2}, Case{2.6f, 3}})
        EXPECT_EQ(Mathf::RoundToInt(c.in), c.out) << c.in;
}

TEST(MathTest, SmoothDampReachesTheTargetWithoutOvershoot) {
    // SmoothDamp keeps its velocity in v from call to call, so the loop passes the same variable
    // each time; a new motion starts from 0.
    float v = 0, x = 0;
    for (int i = 0; i < 200; ++i) {
        float next = Mathf::SmoothDamp(x, 1.f, v, 0.1f, Mathf::Infinity, 1.f / 60.f);
        EXPECT_GE(next, x);
        EXPECT_LE(next, 1.f);
        x = next;
    }
    EXPECT_NEAR(x, 1.f, 1e-4f);
    // a first step by hand: omega = 20, x = 1/3
    v = 0;
    // omega is 2 divided by the smooth time of 0.1. With k = 1/3, e is about 0.717 and the first
    // step ends near 0.044.
    float dt = 1.f / 60.f, omega = 20.f, k = omega * dt;
    float e = 1.f / (1.f + k + 0.48f * k * k + 0.235f * k * k * k);
    float temp = (0 + omega * -1.f) * dt;
    EXPECT_NEAR(Mathf::SmoothDamp(0, 1, v, 0.1f, Mathf::Infinity, dt), 1.f + (-1.f + temp) * e, 1e-6f);
    // the speed limit caps the change per smooth time
    v = 0;
    // A speed of 10 for 0.1 s allows a change of 1, however far away the target is.
    EXPECT_LE(Mathf::SmoothDamp(0, 100, v, 0.1f, 10.f, 1.f / 60.f), 1.f);
}

TEST(MathTest, RandomIsOneSeededStream) {
    Random::InitState(7);
    std::vector<int> a;
    for (int i = 0; i < 50; ++i) a.push_back(Random::Range(0, 3));
    // The same seed has to replay the same 50 numbers.
    Random::InitState(7);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(Random::Range(0, 3), a[static_cast<std::size_t>(i)]);
    for (int v : a) EXPECT_TRUE(v >= 0 && v < 3);
    // The upper bound is left out for integers, so Range(0, 3) gives 0 to 2; with equal bounds the
    // result is that bound.
    EXPECT_EQ(Random::Range(5, 5), 5);
    for (int i = 0; i < 100; ++i) EXPECT_LE(glm::length(Random::insideUnitSphere()), 1.f);
}

TEST(MathTest, TransformHierarchyKeepsWorldPoseWhenReparented) {
    EngineRunner runner;
    auto* parent = GameObject::Create("parent");
    parent->transform()->SetPosition({10, 0, 0});
    parent->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    parent->transform()->SetLocalScale({2, 2, 2});
    auto* child = GameObject::Create("child");
    child->transform()->SetPosition({10, 0, 2});
    child->transform()->SetParent(parent->transform(), true);
    ExpectNear(child->transform()->position(), {10, 0, 2});
    // The child lies 2 along world z from the parent. The parent's quarter turn makes that its
    // local -x, and its scale of 2 halves the distance.
    ExpectNear(child->transform()->localPosition(), {-1, 0, 0});
    // The local unit along z is doubled by the scale and turned to +x, so 10 becomes 12.
    ExpectNear(parent->transform()->TransformPoint({0, 0, 1}), {12, 0, 0});
    ExpectNear(parent->transform()->InverseTransformPoint({12, 0, 0}), {0, 0, 1});
    ExpectNear(parent->transform()->forward(), Vec3::right);
    // With false the local pose is kept instead, so the old local position becomes the world
    // position.
    child->transform()->SetParent(nullptr, false);
    ExpectNear(child->transform()->position(), {-1, 0, 0});
    child->transform()->LookAt(Vector3(-1, 0, 5));
    ExpectNear(child->transform()->forward(), Vec3::forward);
}

}  // namespace
}  // namespace tf
