// A steady frame of physics allocates nothing: bodies falling, resting, asleep and interpolated, a
// jointed rig, and a trigger sweeping through a wall (contacts beginning and ending every few steps).
// This program counts every operator new and every Bullet allocation.
#include "tests/engine/physics/PhysicsTestKit.h"

#include "engine/physics/ConeTwistJoint.h"

#include "tests/alloc_support/CountingAllocator.h"

#include <LinearMath/btAlignedAllocator.h>

namespace tf::test {
namespace {

class CountingTrigger : public Behaviour {
public:
    int calls = 0;
    void OnTriggerEnter(Collider&) override { ++calls; }
    void OnTriggerExit(Collider&) override { ++calls; }
};

TEST(PhysicsAllocationTest, ASteadyFrameOfPhysicsAllocatesNothing) {
    btAlignedAllocSetCustom(Counted, CountedFree);  // Bullet's own heap, counted too
    EngineRunner runner;                                  // 60 Hz frames over 50 Hz steps
    auto box = [](const char* name, const Vector3& at, const Vector3& size) {
        auto* g = GameObject::Create(name);
        g->transform()->SetPosition(at);
        auto* c = g->AddComponent<BoxCollider>();
        c->SetSize(size);
        return c;
    };
    box("floor", {0, -0.5f, 0}, {40, 1, 40});
    auto* wall = box("wall", {0, 1, 5}, {0.2f, 2, 2});
    wall->gameObject()->AddComponent<CountingTrigger>();
    for (int i = 0; i < 20; ++i) {
        auto* rb = box("crate", {i * 1.5f - 15, 0.5f + (i % 4) * 3.f, 0}, Vector3(1))->gameObject()->AddComponent<Rigidbody>();
        if (i % 2) rb->SetInterpolation(RigidbodyInterpolation::Interpolate);
        if (i % 5 == 0) rb->SetSleepThreshold(0);  // never sleeps
    }
    Rigidbody* previous = nullptr;
    for (int i = 0; i < 8; ++i) {
        auto* rb = box("link", {i * 0.32f, 3, -4}, {0.3f, 0.2f, 0.2f})->gameObject()->AddComponent<Rigidbody>();
        rb->SetSleepThreshold(0);
        if (previous) {
            auto* j = rb->gameObject()->AddComponent<ConeTwistJoint>();
            j->SetConnectedBody(previous);
            j->SetAnchor({-0.16f, 0, 0});
        }
        previous = rb;
    }
    auto* sensor = GameObject::Create("sensor");
    sensor->AddComponent<SphereCollider>()->SetIsTrigger(true);
    sensor->AddComponent<Rigidbody>()->SetIsKinematic(true);
    auto* counter = sensor->AddComponent<CountingTrigger>();

    auto frame = [&](int f) {
        // Back and forth through the wall, once a second.
        sensor->transform()->SetPosition({std::sin(f * 0.1f) * 2.f, 1, 5});
        if (f % 90 == 0) previous->AddForce({0, 4, 0}, ForceMode::VelocityChange);
        runner.Frame();
    };
    int f = 0;
    for (; f < 300; ++f) frame(f);  // everything has been through its first contact and sleep
    const int callsBefore = counter->calls;
    StartCountingAllocations();
    for (; f < 900; ++f) frame(f);
    const long long allocations = StopCountingAllocations();
    EXPECT_GT(counter->calls - callsBefore, 15) << "contacts kept beginning and ending";
    EXPECT_EQ(allocations, 0) << "over 600 frames";
}

}  // namespace
}  // namespace tf::test
