// Ray casts, sphere casts and overlaps as the puzzle's touch rays and the enemies' look-ahead use them.
#include "tests/engine/physics/PhysicsTestKit.h"

#include "engine/core/LayerMask.h"

#include <cmath>
#include <functional>

namespace tf::test {
namespace {

// Each test places a few colliders around the origin, sends a query past or through them, and
// compares the result with values worked out from the shapes' sizes. Layer mask, trigger mode and
// reach decide which colliders a query may report; the nearest one left is the hit. Most tests run
// no step at all, because queries must see colliders as they stand at the moment of the call. A
// default box is 1 wide, so its near face lies 0.5 before its centre.
constexpr float kEps = 1e-4f;

class PhysicsQueryTest : public PhysicsTest {};

TEST_F(PhysicsQueryTest, RaycastReportsTheNearestColliderWithPointNormalAndDistance) {
    // The farther box is created first, so returning colliders in creation order would fail both
    // the single ray and the RaycastAll check.
    Box("far", {0, 0, 10});
    auto* near = Box("near", {0, 0, 5});
    auto hit = Physics::Raycast(Vector3(0), Vec3::forward);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, near);
    EXPECT_NEAR(hit->distance, 4.5f, kEps);
    EXPECT_NEAR(hit->point.z, 4.5f, kEps);
    EXPECT_NEAR(hit->normal.z, -1.f, kEps);
    EXPECT_EQ(hit->transform(), near->transform());
    EXPECT_EQ(hit->rigidbody(), nullptr);

    // The near face is at 5 - 0.5 = 4.5, just beyond this reach.
    EXPECT_FALSE(Physics::Raycast(Vector3(0), Vec3::forward, 4.4f)) << "maxDistance ends the ray";
    EXPECT_FALSE(Physics::Raycast(Vector3(0), Vec3::back)) << "nothing behind";
    EXPECT_FALSE(Physics::Raycast(Vector3(0), Vector3(0))) << "a zero direction casts nothing";

    auto all = Physics::RaycastAll(Ray(Vector3(0), Vec3::forward));
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].collider, near);
    EXPECT_NEAR(all[1].distance, 9.5f, kEps);
}

TEST_F(PhysicsQueryTest, RaycastRespectsLayerMasks) {
    const int rig = LayerMask::NameToLayer("AnimationRig");
    ASSERT_GE(rig, 0);
    auto* near = Box("near", {0, 0, 5});
    near->gameObject()->SetLayer(rig);
    auto* far = Box("far", {0, 0, 10});
    auto* ignored = Box("ignored", {0, 0, 2});
    ignored->gameObject()->SetLayer(LayerMask::NameToLayer("Ignore Raycast"));

    EXPECT_EQ(Physics::Raycast(Vector3(0), Vec3::forward)->collider, near) << "the default mask skips Ignore Raycast";
    // An explicit mask replaces the default one entirely. Everything but AnimationRig includes the
    // Ignore Raycast layer, so the box at z = 2 is hit.
    EXPECT_EQ(Physics::Raycast(Vector3(0), Vec3::forward, 100, ~LayerMask::GetMask("AnimationRig"))->collider,
              ignored);
    EXPECT_EQ(Physics::Raycast(Vector3(0), Vec3::forward, 100, LayerMask::GetMask("Default"))->collider, far);
    EXPECT_EQ(Physics::Raycast(Vector3(0), Vec3::forward, 100, LayerMask::GetMask("AnimationRig"))->collider, near);
    EXPECT_FALSE(Physics::Raycast(Vector3(0), Vec3::forward, 100, 0));

    // A layer change counts from the next query on.
    far->gameObject()->SetLayer(rig);
    // The two boxes swap roles: the nearer one leaves the masked layer as the farther one joins
    // it. A query using the old layers would still return the nearer box.
    near->gameObject()->SetLayer(0);
    EXPECT_EQ(Physics::Raycast(Vector3(0), Vec3::forward, 100, LayerMask::GetMask("AnimationRig"))->collider, far);
}

struct ShapeCase {
    const char* name;
    // A function and not a ready collider, so that each shape is created only when its turn comes.
    // Built together, they would overlap around the same spot and hide each other from the ray.
    std::function<Collider*()> make;  // a collider somewhere around (0, 0, 5)
    float distance;                   // of a ray from the origin along +z
};

TEST_F(PhysicsQueryTest, RaysMeetEachShapeWhereItsSurfaceIs) {
    const std::vector<ShapeCase> cases = {
        {"box", [] { return Box("s", {0, 0, 5}, Vector3(2)); }, 4.f},
        {"box with a centre", [] {
             auto* b = Box("s", {0, 0, 5});
             // The centre is an offset in the box's own space: the box moves to z = 4 and its face
             // to 3.5.
             b->SetCenter({0, 0, -1});
             return b;
         }, 3.5f},
        {"box turned 45 degrees shows its edge", [] {
             auto* b = Box("s", {0, 0, 5});
             // The edge now points at the ray. It lies half a diagonal from the centre, sqrt(0.5)
             // = 0.707, so the hit is at 4.293.
             b->transform()->SetRotation(Quaternion::Euler(0, 45, 0));
             return b;
         }, 5.f - std::sqrt(0.5f)},
        {"box scaled by its transform", [] {
             auto* b = Box("s", {0, 0, 5});
             b->transform()->SetLocalScale(Vector3(2));
             return b;
         }, 4.f},
        {"sphere", [] { return Sphere("s", {0, 0, 5}, 1.5f); }, 3.5f},
        {"sphere met off its centre", [] { return Sphere("s", {0.9f, 0, 5}, 1.f); }, 5.f - std::sqrt(1 - 0.81f)},
        {"sphere grows with the largest scale", [] {
             auto* s = Sphere("s", {0, 0, 5}, 0.5f);
             // The radius takes the largest scale, 0.5 * 3 = 1.5, although the scale along the ray
             // is only 1.
             s->transform()->SetLocalScale({1, 3, 1});
             return s;
         }, 3.5f},
        {"capsule across the ray", [] {
             auto* c = Make("s", {0, 0, 5})->AddComponent<CapsuleCollider>();
             c->SetRadius(0.5f);
             c->SetHeight(3);
             return c;
         }, 4.5f},
        {"capsule along the ray", [] {
             auto* c = Make("s", {0, 0, 5})->AddComponent<CapsuleCollider>();
             c->SetRadius(0.5f);
             c->SetHeight(3);
             // Direction 2 lays the capsule along z. The height includes both caps, so the near
             // tip is 1.5 before the centre; caps added on top would put the hit at 3 and not 3.5.
             c->SetDirection(2);
             return c;
         }, 3.5f},
        {"capsule met on its cap", [] {
             auto* c = Make("s", {0, -1, 5})->AddComponent<CapsuleCollider>();
             c->SetRadius(0.5f);
             // Cut 0.3 from its centre, a cap of radius 0.5 reaches sqrt(0.25 - 0.09) = 0.4
             // towards the caster, so the hit is at 4.6.
             c->SetHeight(2.4f);  // upper cap centred at y = -0.3: the ray cuts it 0.3 above its centre
             return c;
         }, 5.f - 0.4f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Collider* collider = c.make();
        auto hit = Physics::Raycast(Vector3(0), Vec3::forward);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->collider, collider);
        EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
        EXPECT_NEAR(glm::length(hit->normal), 1.f, 1e-4f);
        EXPECT_LT(hit->normal.z, 0.f) << "the normal faces the caster";
        // Removed at once, since no step runs between cases and a leftover shape could block the
        // next ray.
        DestroyImmediate(collider->gameObject());
    }
}

TEST_F(PhysicsQueryTest, QueriesSkipTriggersUnlessAsked) {
    auto* trigger = Box("trigger", {0, 0, 3});
    trigger->SetIsTrigger(true);
    auto* wall = Box("wall", {0, 0, 6});
    EXPECT_EQ(Physics::Raycast(Vector3(0), Vec3::forward)->collider, wall);
    EXPECT_EQ(Physics::Raycast(Vector3(0), Vec3::forward, 100, Physics::AllLayers, QueryTriggerInteraction::Collide)
                  ->collider,
              trigger);
    // This changes only what a call without its own trigger argument does. The argument wins
    // either way: Collide found the trigger with the switch off, and Ignore passes it with the
    // switch on.
    Physics::SetQueriesHitTriggers(true);
    EXPECT_EQ(Physics::Raycast(Vector3(0), Vec3::forward)->collider, trigger);
    EXPECT_EQ(Physics::Raycast(Vector3(0), Vec3::forward, 100, Physics::AllLayers, QueryTriggerInteraction::Ignore)
                  ->collider,
              wall);
}

TEST_F(PhysicsQueryTest, ARayStartingInsideAColliderPassesOutOfIt) {
    auto* inside = Box("inside", Vector3(0), Vector3(2));
    auto* next = Box("next", {0, 0, 5});
    EXPECT_EQ(Physics::Raycast(Vector3(0), Vec3::forward)->collider, next);
    // The far side of the box, at z = 1, is within reach but is not reported: a cast on a single
    // collider follows the same rule as one through the world.
    EXPECT_FALSE(inside->Raycast(Ray(Vector3(0), Vec3::forward), 100));
}

TEST_F(PhysicsQueryTest, QueriesSeeMovedAndFallingCollidersWithoutWaitingForAStep) {
    auto* wall = Box("wall", {0, 0, 5});
    // This first query finds the wall where it was created, so the next one would show any
    // position kept from before the move.
    ASSERT_TRUE(Physics::Raycast(Vector3(0), Vec3::forward));
    wall->transform()->SetPosition({10, 0, 5});
    EXPECT_FALSE(Physics::Raycast(Vector3(0), Vec3::forward)) << "the moved static collider is gone from the ray";
    // Still centred at x = 10, the wall is now 30 wide and spans -5 to 25, which covers the ray at
    // x = 0 again. Its depth is unchanged, hence 4.5.
    wall->transform()->SetLocalScale({30, 1, 1});
    EXPECT_NEAR(Physics::Raycast(Vector3(0), Vec3::forward)->distance, 4.5f, kEps) << "and grows back into it";

    auto* falling = Body(Box("falling", {5, 10, 0}));
    Steps(30);
    const float y = falling->transform()->position().y;
    ASSERT_LT(y, 9.f);
    auto hit = Physics::Raycast(Vector3(5, 20, 0), Vec3::down);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject(), falling->gameObject());
    // The top face is half a box above the transform's position, so the query and the transform
    // must agree on how far the body has fallen.
    EXPECT_NEAR(hit->point.y, y + 0.5f, 1e-3f);
    EXPECT_EQ(hit->rigidbody(), falling);
}

TEST_F(PhysicsQueryTest, ColliderRaycastSeesOnlyThatCollider) {
    // The puzzle's back plane: a flat box behind the tiles, hit through whatever is in front of it.
    auto* plane = Box("backPlane", {1, 2, 10}, {20, 20, 0});
    Box("tile", {0.5f, 1, 5});  // on the way to the point aimed at
    // Normalized, so the reaches below are in world units. The plane is sqrt(1 + 4 + 100) = 10.25
    // away along this ray, which a reach of 5 does not cover.
    const Ray ray(Vector3(0), glm::normalize(Vector3(1, 2, 10)));
    auto hit = plane->Raycast(ray, 1000);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, plane);
    EXPECT_NEAR(hit->point.x, 1, kEps);
    EXPECT_NEAR(hit->point.y, 2, kEps);
    EXPECT_NEAR(hit->point.z, 10, kEps);
    EXPECT_EQ(Physics::Raycast(ray)->collider->gameObject()->name(), "tile");

    EXPECT_FALSE(plane->Raycast(ray, 5)) << "out of reach";
    EXPECT_FALSE(plane->Raycast(Ray(Vector3(0), Vec3::back), 1000));
    plane->transform()->SetPosition({0, 50, 10});
    EXPECT_FALSE(plane->Raycast(ray, 1000)) << "the plane's current transform counts";
    // Back in the ray's path, so that only the disabling can explain the miss.
    plane->transform()->SetPosition({1, 2, 10});
    plane->SetEnabled(false);
    EXPECT_FALSE(plane->Raycast(ray, 1000)) << "a disabled collider is hit by nothing";
}

TEST_F(PhysicsQueryTest, SphereCastFindsWhatARayBesideItWouldMiss) {
    auto* box = Box("beside", {1.5f, 0, 5});  // spans x 1..2: a ray along z at x = 0 passes it
    EXPECT_FALSE(Physics::Raycast(Vector3(0), Vec3::forward));
    EXPECT_FALSE(Physics::SphereCast(Vector3(0), 0.9f, Vec3::forward, 100)) << "too thin to reach x = 1";
    auto hit = Physics::SphereCast(Vector3(0), 1.2f, Vec3::forward, 100);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, box);
    // It touches the box's near vertical edge at (1, 0, 4.5) when its centre is 1.2 from it.
    const float d = 4.5f - std::sqrt(1.2f * 1.2f - 1.f);
    // The distance is how far the sphere's centre travels, not how far away the touched point is:
    // 4.5 - sqrt(1.44 - 1) = 3.837, while the contact itself is at z = 4.5.
    EXPECT_NEAR(hit->distance, d, 1e-4f);
    EXPECT_NEAR(hit->point.x, 1.f, 1e-4f);
    EXPECT_NEAR(hit->point.z, 4.5f, 1e-4f);
    // The normal points from the contact to the sphere's centre, 1 to the left over a length of
    // 1.2.
    EXPECT_NEAR(hit->normal.x, -1.f / 1.2f, 1e-4f);
    EXPECT_FALSE(Physics::SphereCast(Vector3(0), 1.2f, Vec3::forward, d - 0.01f));

    auto* face = Box("ahead", {0, 0, 3});
    hit = Physics::SphereCast(Vector3(0), 0.5f, Vec3::forward, 100);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, face);
    // The face is at z = 2.5 and the centre stops one radius short of it.
    EXPECT_NEAR(hit->distance, 2.f, 1e-4f);
    EXPECT_NEAR(hit->point.z, 2.5f, 1e-4f);
    EXPECT_NEAR(hit->normal.z, -1.f, 1e-4f);

    auto* ball = Sphere("ball", {0, 3, 0}, 1);
    hit = Physics::SphereCast(Vector3(0), 0.5f, Vec3::up, 100);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, ball);
    EXPECT_NEAR(hit->distance, 1.5f, 1e-4f);
    EXPECT_NEAR(hit->point.y, 2.f, 1e-4f);
}

TEST_F(PhysicsQueryTest, SphereCastIgnoresWhatItStartsInAndWhatTheMaskExcludes) {
    // An enemy looking ahead: its own body overlaps the cast's start, the enemy in front does not.
    const int rig = LayerMask::NameToLayer("AnimationRig");
    auto* self = Body(Box("self", Vector3(0)), true);
    // The body shares the layer being searched, so the mask lets it through and only the overlap
    // at the start can rule it out.
    self->gameObject()->SetLayer(rig);
    self->gameObject()->SetTag("Enemy");
    auto* other = Box("other", {0, 0, 1.8f});
    other->gameObject()->SetLayer(rig);
    // The wall's face is at 1.2 - 0.05 = 1.15, nearer than the other box's at 1.3. Without the
    // mask the cast would stop at the wall after 0.15.
    auto* wall = Box("wall", {0, 0, 1.2f}, {4, 4, 0.1f});
    const int mask = LayerMask::GetMask("AnimationRig");
    auto hit = Physics::SphereCast(Vector3(0), 1.f, Vec3::forward, 1.f, mask);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, other) << "the wall is on another layer and the own body is where the cast starts";
    EXPECT_NEAR(hit->distance, 0.3f, 1e-4f);
    // With the default mask the wall comes first: 1.15 - 0.3 = 0.85, within the reach of 1.
    EXPECT_EQ(Physics::SphereCast(Vector3(0), 0.3f, Vec3::forward, 1.f)->collider, wall);
}

TEST_F(PhysicsQueryTest, OverlapSphereListsTouchingCollidersInCreationOrder) {
    auto* a = Sphere("a", {2, 0, 0}, 0.5f);   // touches at exactly 1.5
    auto* far = Sphere("far", {3, 0, 0}, 0.5f);
    auto* b = Box("b", {0, 1, 0});
    auto* trigger = Box("trigger", Vector3(0));
    trigger->SetIsTrigger(true);
    b->gameObject()->SetLayer(LayerMask::NameToLayer("AnimationRig"));
    // Touching counts as overlapping, so the sphere at exactly 1.5 is listed. It comes before the
    // nearer box because it was created earlier; distance plays no part.
    EXPECT_EQ(Physics::OverlapSphere(Vector3(0), 1.5f), (std::vector<Collider*>{a, b}));
    EXPECT_EQ(Physics::OverlapSphere(Vector3(0), 1.5f, Physics::AllLayers, QueryTriggerInteraction::Collide),
              (std::vector<Collider*>{a, b, trigger}));
    EXPECT_EQ(Physics::OverlapSphere(Vector3(0), 1.5f, LayerMask::GetMask("AnimationRig")),
              (std::vector<Collider*>{b}));
    // The far sphere starts at 3 - 0.5 = 2.5 and is now included; the trigger is still left out.
    EXPECT_EQ(Physics::OverlapSphere(Vector3(0), 2.6f).size(), 3u);
    EXPECT_TRUE(Physics::CheckSphere({3, 0.4f, 0}, 0.1f));
    far->gameObject()->SetActive(false);
    EXPECT_FALSE(Physics::CheckSphere({3, 0.4f, 0}, 0.1f)) << "inactive objects are not in the world";
}

}  // namespace
}  // namespace tf::test
