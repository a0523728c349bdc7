// The physics world as a server: records named by ids that go stale, state pushed in and read back
// from transient lists; and components that find no physics module doing nothing at all.
#include "tests/engine/physics/PhysicsTestKit.h"

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"

#include <array>

namespace tf::test {
namespace {

// Drives PhysicsWorld directly through ids, without the engine loop except in the last test, which
// runs components in a loop that has no modules. Ball describes a sphere of radius 0.5 that
// belongs to no body unless one is given. Bodies are created before their colliders, because the
// collider's description carries the body's id. Tests that step the world read its event and
// motion lists after a step and before the next one, copying or counting what they need later.
ColliderDesc Ball(const Vector3& at, BodyId body = {}, bool trigger = false) {
    ColliderDesc d;
    d.dims = ShapeDims{ColliderShape::Sphere, Vector3(0), 0.5f};
    d.pose = {at, Quaternion()};
    d.isTrigger = trigger;
    d.body = body;
    return d;
}

TEST(PhysicsWorldTest, AnIdOfARemovedRecordNeverReachesTheNextOneInItsSlot) {
    PhysicsWorld world;
    ColliderId first = world.CreateCollider(Ball(Vector3(0)));
    world.DestroyCollider(first);
    ColliderId second = world.CreateCollider(Ball({5, 0, 0}));
    ASSERT_EQ(second.slot, first.slot) << "the slot is reused";
    EXPECT_FALSE(world.Contains(first));
    EXPECT_TRUE(world.Contains(second));

    // Calls through the stale id change nothing.
    world.SetColliderPose(first, {Vector3(0)}, Ball(Vector3(0)).dims);
    world.DestroyCollider(first);
    EXPECT_TRUE(world.Contains(second));
    // The ray drops at x = 5, so it would miss if the stale pose call had moved the second ball to
    // the origin. The hit is the ball's top, at its radius of 0.5.
    auto hit = world.Raycast(Ray(Vector3(5, 5, 0), Vec3::down), 10.f, {});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, second);
    EXPECT_NEAR(hit->point.y, 0.5f, 1e-5f);

    BodyId body = world.CreateBody(BodyDesc{}, {Vector3(0)});
    world.DestroyBody(body);
    BodyId next = world.CreateBody(BodyDesc{}, {Vector3(0, 3, 0)});
    // The removed body's id is used after another body was created, so a push that went by slot
    // alone could show up in the new body's velocity.
    world.AddForce(body, Vector3(1000, 0, 0), ForceMode::VelocityChange);
    EXPECT_EQ(world.Velocity(next), Vector3(0)) << "the old id pushed nothing";
    EXPECT_EQ(world.bodyCount(), 1);
    EXPECT_FALSE(ColliderId{}) << "an empty id names nothing";
}

TEST(PhysicsWorldTest, AStepReportsTheBodiesItMovedAndTheTriggerContactsThatChanged) {
    PhysicsWorld world;
    BodyDesc fallingDesc;
    BodyId falling = world.CreateBody(fallingDesc, {Vector3(0, 2, 0)});
    ColliderId ball = world.CreateCollider(Ball({0, 2, 0}, falling));
    // Box dims are half extents, so the zone spans y = 0.25 to 0.75. The ball touches it while its
    // centre is between 0.75 + 0.5 = 1.25 and 0.25 - 0.5 = -0.25, which gives one begin and one
    // end on the way down.
    ColliderId zone = world.CreateCollider([] {
        ColliderDesc d;
        d.dims = ShapeDims{ColliderShape::Box, Vector3(2, 0.25f, 2)};
        d.pose = {Vector3(0, 0.5f, 0), Quaternion()};
        d.isTrigger = true;
        return d;
    }());
    BodyId resting = world.CreateBody(BodyDesc{}, {Vector3(10, 0, 0)});
    world.CreateCollider(Ball({10, 0, 0}, resting));
    // Nothing supports this ball, so only sleep keeps it from falling; its pose is checked to be
    // unchanged after the loop.
    world.Sleep(resting);

    std::vector<TriggerEvent> events;
    std::vector<float> heights;
    for (int i = 0; i < 60; ++i) {
        world.Step(0.02f);
        for (const BodyMotion& m : world.movedBodies()) {
            EXPECT_NE(m.body, resting) << "a sleeping body is not reported";
            if (m.body == falling) heights.push_back(m.pivot.position.y);
        }
        for (const TriggerEvent& e : world.triggerEvents()) events.push_back(e);
    }
    // One report per step for the falling body: it moves in each of the 60 steps and is never
    // listed twice.
    ASSERT_EQ(heights.size(), 60u);
    EXPECT_LT(heights.back(), -2.f);
    EXPECT_EQ(world.BodyPose(falling).position.y, heights.back());
    // The ids are not in creation order, which shows that each pose lands at the index of its id.
    const BodyId ids[] = {resting, falling, BodyId{}};
    PhysicsPose poses[3];
    world.BodyPoses(ids, poses);  // a rig's whole pose in one read
    EXPECT_EQ(poses[0].position, Vector3(10, 0, 0));
    EXPECT_EQ(poses[1].position.y, heights.back());
    EXPECT_EQ(poses[2].position, Vector3(0)) << "an empty id reads as the origin";
    ASSERT_EQ(events.size(), 2u) << "one contact: began, then ended as the ball fell through";
    EXPECT_TRUE(events[0].began);
    EXPECT_FALSE(events[1].began);
    EXPECT_EQ(events[0].a, ball) << "the collider made first comes first";
    EXPECT_EQ(events[0].b, zone);
    EXPECT_EQ(world.BodyOf(ball), falling);
}

// Two triggers riding bodies through one spot: which pairs report, by their layers and their bodies.
TEST(PhysicsWorldTest, OnlyLayersThatMeetAndPartsOfDifferentBodiesTouch) {
    struct Case {
        const char* what;
        int layerA, layerB;
        bool sameBody;
        bool touch;
    } cases[] = {
        {"layers that meet", 1, 2, false, true},
        {"a layer that meets only another", 1, 1, false, false},
        {"a layer against an unrestricted one that it does not name", 1, 0, false, false},
        {"unrestricted layers", 0, 3, false, true},
        {"two parts of one body", 1, 2, true, false},
    };
    // Entry i holds the layers that layer i meets, one bit per layer. The table is kept symmetric:
    // whatever layer 1 does not name must not name layer 1 either.
    std::array<std::uint32_t, 32> masks;
    masks.fill(~0u);
    masks[1] = 1u << 2;  // 1 meets only 2 (and so nothing else meets 1)
    for (std::uint32_t& m : masks) m &= ~(1u << 1);
    // Has to follow the loop, which cleared bit 1 in every entry, this one included. Layers 1 and
    // 2 now name each other, while layer 0 still lacks bit 1.
    masks[2] |= 1u << 1;
    for (const Case& c : cases) {
        PhysicsWorld world;
        world.SetLayerCollisions(masks);
        BodyDesc kinematic;
        kinematic.isKinematic = true;
        BodyId a = world.CreateBody(kinematic, {Vector3(0)});
        // With sameBody both colliders ride body a, so the layers would allow the contact and only
        // the shared body can prevent it.
        BodyId b = c.sameBody ? a : world.CreateBody(kinematic, {Vector3(5, 0, 0)});
        ColliderDesc da = Ball(Vector3(0), a, true), db = Ball(Vector3(5, 0, 0), b, true);
        da.layer = c.layerA;
        db.layer = c.layerB;
        world.CreateCollider(da);
        ColliderId moving = world.CreateCollider(db);
        int began = 0;
        for (int i = 0; i < 6; ++i) {
            // Moves only the collider, through x = 5, 4, 3, 2, 1, 0. The fixed ball is at 0 and
            // both radii are 0.5, so they overlap for certain at the last position, and a pair
            // that may touch begins once.
            world.SetColliderPose(moving, {Vector3(5.f - static_cast<float>(i), 0, 0)}, db.dims);
            world.Step(0.02f);
            for (const TriggerEvent& e : world.triggerEvents()) began += e.began;
        }
        EXPECT_EQ(began, c.touch ? 1 : 0) << c.what;
    }
}

TEST(PhysicsWorldTest, DestroyingAColliderNamesThePartnersItWasTouching) {
    PhysicsWorld world;
    BodyDesc kinematic;
    kinematic.isKinematic = true;
    BodyId body = world.CreateBody(kinematic, {Vector3(0)});
    ColliderId sensor = world.CreateCollider(Ball(Vector3(0), body, true));
    ColliderId a = world.CreateCollider(Ball({0.3f, 0, 0}));
    ColliderId b = world.CreateCollider(Ball({-0.3f, 0, 0}));
    // Out of the sensor's reach, so it must appear neither among the events nor among the
    // partners.
    world.CreateCollider(Ball({9, 0, 0}));
    world.Step(0.02f);
    // Balls a and b also overlap each other, 0.6 apart with radii of 0.5, but neither is a
    // trigger, so only their two contacts with the sensor count.
    ASSERT_EQ(world.triggerEvents().size(), 2u);

    world.DestroyCollider(sensor);
    // Copied out of the world's own list before the next step. The expected order, a then b, is
    // the order in which they were created.
    std::vector<ColliderId> partners(world.removedPartners().begin(), world.removedPartners().end());
    EXPECT_EQ(partners, (std::vector<ColliderId>{a, b}));
    world.Step(0.02f);
    EXPECT_TRUE(world.triggerEvents().empty()) << "the contacts ended once, at the removal";
}

TEST(PhysicsWorldTest, ComponentsWithoutAPhysicsModuleDoNothingAndSayNothing) {
    // Declared before the loop, so the final check also covers anything logged while the loop
    // starts.
    LogCapture logs;
    EngineLoop loop(std::make_unique<FixedClock>(0.02), EngineLoop::CoreOnly{});  // no modules
    auto* g = GameObject::Create("crate");
    g->transform()->SetPosition({0, 5, 0});
    auto* box = g->AddComponent<BoxCollider>();
    auto* rb = g->AddComponent<Rigidbody>();
    rb->AddForce(Vector3(0, 100, 0), ForceMode::VelocityChange);
    rb->SetVelocity({1, 0, 0});
    for (int i = 0; i < 10; ++i) loop.Frame();
    // In a world with gravity the crate would have fallen during the ten frames, and its velocity
    // would have carried it along x.
    EXPECT_EQ(g->transform()->position(), Vector3(0, 5, 0));
    EXPECT_EQ(rb->velocity(), Vector3(1, 0, 0)) << "kept for when it enters a world";
    EXPECT_FALSE(Physics::Raycast(Ray(Vector3(0, 10, 0), Vec3::down)).has_value());
    EXPECT_FALSE(box->Raycast(Ray(Vector3(0, 10, 0), Vec3::down), 20.f).has_value());
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
    EXPECT_FALSE(rb->IsSleeping());
    EXPECT_EQ(PhysicsModule::Current(), nullptr) << "nothing was created by asking";
    EXPECT_TRUE(logs.entries().empty());
}

}  // namespace
}  // namespace tf::test
