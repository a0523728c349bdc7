// Rigid bodies as the exploding tiles and the fighters use them: gravity, forces, explosions, kinematic
// switching, and transforms kept in step with the simulation.
#include "tests/engine/physics/PhysicsTestKit.h"

#include "engine/core/Time.h"

#include <cmath>

namespace tf::test {
namespace {

class PhysicsBodyTest : public PhysicsTest {};

TEST_F(PhysicsBodyTest, BodiesFallUnderStandardGravityAndRestOnTheFloor) {
    EXPECT_EQ(Physics::gravity(), Vector3(0, -9.81f, 0));
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
    Box("floor", {0, -0.5f, 0}, {20, 1, 20});
    auto* falling = Body(Box("falling", {0, 20, 0}));
    Steps(50);  // one second
    // 50 steps of 0.02 s at 9.81 m/s² add up to 9.81 m/s.
    EXPECT_NEAR(falling->velocity().y, -9.81f, 1e-3f);
    // Updating velocity before position makes the drop 9.81 * 0.0004 * (1 + 2 + ... + 50) = 5.003
    // m, a little more than the exact 4.905 m; the tolerance covers both.
    EXPECT_NEAR(falling->transform()->position().y, 20 - 5.0f, 0.11f);
    EXPECT_EQ(falling->position(), falling->transform()->position());

    Steps(200);
    EXPECT_NEAR(falling->transform()->position().y, 0.5f, 0.02f) << "resting on the floor's top at y = 0";
    EXPECT_NEAR(glm::length(falling->velocity()), 0.f, 0.05f);
}

TEST_F(PhysicsBodyTest, ASleepingBodyWakesWhenWhatItRestsOnMovesOrGoes) {
    auto* floor = Box("floor", {0, -0.5f, 0}, {20, 1, 20});
    auto* crate = Body(Box("crate", {0, 0.5f, 0}));
    // Four seconds, enough for the crate to settle and fall asleep; the test proves nothing about
    // waking unless it is asleep here.
    Steps(200);
    ASSERT_TRUE(crate->IsSleeping());
    // The floor is 1 m thick, so its top is now at -2 and a 1 m crate rests with its centre at
    // -1.5.
    floor->transform()->SetPosition({0, -2.5f, 0});
    Steps(50);
    EXPECT_NEAR(crate->transform()->position().y, -1.5f, 0.02f) << "fell onto the lowered floor";

    auto* box = Body(Box("box", {5, -1.5f, 0}));
    Steps(200);
    ASSERT_TRUE(box->IsSleeping());
    floor->SetEnabled(false);
    // Ten steps of free fall drop a body about 0.22 m, from -1.5 to -1.72, past the -1.6 checked
    // below.
    Steps(10);
    EXPECT_LT(crate->transform()->position().y, -1.6f);
    EXPECT_LT(box->transform()->position().y, -1.6f);
    EXPECT_FALSE(box->IsSleeping());

    // A floor moved up into a sleeping body lifts it.
    floor->SetEnabled(true);
    // Puts the box back above the floor and clears the speed it gained while falling, so it can
    // land on the top at -2 again.
    box->transform()->SetPosition({5, 0, 0});
    box->SetVelocity(Vector3(0));
    Steps(100);
    ASSERT_NEAR(box->transform()->position().y, -1.5f, 0.02f);
    box->Sleep();
    // The top rises from -2 to -1.7, so the box has to end at -1.2. It was put to sleep by hand
    // just before, so only the floor's move can wake it.
    floor->transform()->SetPosition({0, -2.2f, 0});
    Steps(20);
    EXPECT_NEAR(box->transform()->position().y, -1.2f, 0.03f);

    // Something static put where a sleeping body lies shoves it, though they never touched before.
    auto* post = Box("post", {20, 0, 0});
    box->Sleep();
    // The post now spans x 5.3 to 6.3 and the box 4.5 to 5.5, an overlap of 0.2 m. Pushed fully
    // clear, the box would stand at 4.8, so 4.85 asks for most of that way.
    post->transform()->SetPosition({5.8f, -1.2f, 0});
    Steps(20);
    EXPECT_LT(box->transform()->position().x, 4.85f);
}

// The parent is moved, turned and scaled, so a world pose written straight into the local one
// would show up at once. After 25 steps the child has dropped about 1.28 m to y = 3.72, which is
// 1.86 in the space of a parent scaled by 2.
TEST_F(PhysicsBodyTest, ABodyUnderAParentWritesItsWorldPoseBack) {
    auto* parent = Make("parent", {10, 0, 0});
    parent->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    parent->transform()->SetLocalScale(Vector3(2));
    auto* child = Box("child", {10, 5, 0});
    child->transform()->SetParent(parent->transform());
    auto* rb = Body(child);
    Steps(25);
    Vector3 p = child->transform()->position();
    EXPECT_NEAR(p.x, 10, 1e-4f);
    EXPECT_NEAR(p.z, 0, 1e-4f);
    EXPECT_LT(p.y, 4.f);
    const Vector3 local = child->transform()->localPosition();
    EXPECT_NEAR(local.x, 0, 1e-4f);
    EXPECT_NEAR(local.y, p.y / 2, 1e-4f) << "stored in the scaled parent's space";
    EXPECT_NEAR(rb->position().y, p.y, 1e-5f);
    EXPECT_EQ(parent->transform()->position(), Vector3(10, 0, 0)) << "the parent does not move";
}

struct ForceCase {
    const char* name;
    ForceMode mode;
    bool torque;
    float expected;  // the speed after one step of applying 1 unit, for a body of 2 kg
};

// Force and Acceleration act over a step and are multiplied by 0.02 s; Impulse and VelocityChange
// are not. Force and Impulse are divided by the mass, or by the inertia for a torque. So 1 N on 2
// kg gives 0.01 m/s, and a torque of 1 on an inertia of 0.2 gives 0.1 rad/s.
TEST_F(PhysicsBodyTest, EachForceModeChangesTheVelocityAsItsUnitsSay) {
    // A 1 m ball of 2 kg: I = 0.4 m r^2 = 0.2.
    const std::vector<ForceCase> cases = {
        {"force", ForceMode::Force, false, 1.f / 2.f * 0.02f},
        {"acceleration", ForceMode::Acceleration, false, 0.02f},
        {"impulse", ForceMode::Impulse, false, 1.f / 2.f},
        {"velocity change", ForceMode::VelocityChange, false, 1.f},
        {"torque", ForceMode::Force, true, 1.f / 0.2f * 0.02f},
        {"angular acceleration", ForceMode::Acceleration, true, 0.02f},
        {"angular impulse", ForceMode::Impulse, true, 1.f / 0.2f},
        {"angular velocity change", ForceMode::VelocityChange, true, 1.f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* ball = Sphere("ball", Vector3(0), 0.5f);
        auto* rb = Body(ball, false, 2.f);
        // Gravity or angular drag would change the speeds that are compared with the bare
        // formulas.
        rb->SetUseGravity(false);
        rb->SetAngularDrag(0);
        if (c.torque)
            rb->AddTorque(Vec3::up, c.mode);
        else
            rb->AddForce(Vec3::right, c.mode);
        Steps(1);
        if (c.torque)
            EXPECT_NEAR(rb->angularVelocity().y, c.expected, 1e-5f);
        else
            EXPECT_NEAR(rb->velocity().x, c.expected, 1e-6f);
        // Nothing is applied before this second step, so the speed must stay as it was; a force
        // that lingered would double it.
        Steps(1);
        Vector3 v = c.torque ? rb->angularVelocity() : rb->velocity();
        EXPECT_NEAR(glm::length(v), c.expected, 1e-5f) << "a force lasts one step only";
        // The next case puts its ball at the same spot, where a leftover one would collide with
        // it.
        DestroyImmediate(ball->gameObject());
    }
}

TEST_F(PhysicsBodyTest, AnExplosionPushesAwayFromItsCentreWithAnUpwardBiasAndFadesToItsRadius) {
    // Tiles around the explosion, as the puzzle throws them (impulse of 5, radius 4, upwards 0.5).
    const Vector3 centre(0, 0, 0);
    struct Tile {
        Vector3 at;
        Rigidbody* rb;
    };
    std::vector<Tile> tiles;
    // Distances 1, 3, 2 and 5 m: three tiles inside the radius of 4, one of them straight above
    // the centre, and one outside it.
    for (Vector3 at : {Vector3(1, 0, 0), Vector3(-3, 0, 0), Vector3(0, 2, 0), Vector3(0, 0, 5)}) {
        auto* rb = Body(Box("tile", at, Vector3(0.2f)), true, 2.f);
        rb->SetUseGravity(false);
        tiles.push_back({at, rb});
    }
    // The tiles start out kinematic and are released just before the push, as in the game. No step
    // runs before the velocities are read, so the impulse has to act on them at once.
    for (auto& t : tiles) {
        t.rb->SetIsKinematic(false);
        t.rb->AddExplosionForce(5, centre, 4, 0.5f, ForceMode::Impulse);
    }
    // Strength depends on the distance to the true centre, but the direction starts 0.5 m below
    // it, which gives the lift. The tile at (1, 0, 0) gets 5 * 0.75 / 2 = 1.875 m/s along (1, 0.5,
    // 0), that is about (1.68, 0.84, 0).
    auto expected = [&](const Vector3& at) {
        float falloff = 1 - glm::length(at - centre) / 4;
        if (falloff <= 0) return Vector3(0);
        return glm::normalize(at - (centre - Vector3(0, 0.5f, 0))) * (5 * falloff / 2);
    };
    for (auto& t : tiles) {
        // Gives each tile its own number in a failure message: 1, -3, 20 and 500.
        SCOPED_TRACE(t.at.x + 10 * t.at.y + 100 * t.at.z);
        Vector3 v = t.rb->velocity();
        Vector3 e = expected(t.at);
        EXPECT_NEAR(v.x, e.x, 1e-5f);
        EXPECT_NEAR(v.y, e.y, 1e-5f);
        EXPECT_NEAR(v.z, e.z, 1e-5f);
        if (glm::length(e) > 0) {
            EXPECT_GT(glm::dot(v, t.at - centre), 0) << "away from the centre";
            EXPECT_GT(v.y, 0) << "lifted";
        }
    }
    EXPECT_EQ(tiles[3].rb->velocity(), Vector3(0)) << "beyond the radius nothing moves";
    EXPECT_NEAR(glm::length(tiles[0].rb->velocity()) / glm::length(tiles[1].rb->velocity()), 3.f, 1e-4f)
        << "linear falloff: 3/4 of the force at 1 m, 1/4 at 3 m";
}

TEST_F(PhysicsBodyTest, KinematicBodiesFollowTheirTransformsAndFallWhenLetGo) {
    auto* tile = Box("tile", {0, 5, 0});
    auto* rb = Body(tile, true);
    Steps(10);
    EXPECT_EQ(tile->transform()->position(), Vector3(0, 5, 0)) << "no gravity on a kinematic body";
    // While a body is kinematic its transform leads, and the body takes the new pose over on the
    // next step.
    tile->transform()->SetPosition({2, 6, 0});
    Steps(1);
    EXPECT_EQ(rb->position(), Vector3(2, 6, 0));
    EXPECT_EQ(tile->transform()->position(), Vector3(2, 6, 0));

    // The puzzle's explode: kinematic off, gravity on, and the body falls from where the tile stood.
    rb->SetUseGravity(false);
    rb->SetIsKinematic(false);
    Steps(10);
    EXPECT_EQ(tile->transform()->position(), Vector3(2, 6, 0)) << "dynamic, but gravity is still off";
    rb->SetUseGravity(true);
    Steps(10);
    EXPECT_LT(tile->transform()->position().y, 5.9f);
    EXPECT_LT(rb->velocity().y, -1.5f);
    rb->SetIsKinematic(true);
    // Taken while the body still had downward speed; five more steps must not carry it any
    // further.
    const Vector3 frozen = tile->transform()->position();
    Steps(5);
    EXPECT_EQ(tile->transform()->position(), frozen) << "a body made kinematic again stops";
}

TEST_F(PhysicsBodyTest, MovePositionCarriesAKinematicBodyThatPushesWhatIsInTheWay) {
    Box("floor", {0, -0.5f, 0}, {40, 1, 40});
    auto* pusher = Body(Box("pusher", {-2, 0.5f, 0}), true);
    auto* crate = Body(Box("crate", {0, 0.5f, 0}));
    Steps(20);
    // Each target is built from the position reached so far, so one step must follow each call. 50
    // moves of 0.05 m lead from -2 to 0.5, which puts the pusher's front face at 1 and the crate's
    // centre at about 1.5.
    for (int i = 0; i < 50; ++i) {
        pusher->MovePosition(pusher->position() + Vector3(0.05f, 0, 0));
        Steps(1);
    }
    EXPECT_NEAR(pusher->transform()->position().x, 0.5f, 1e-4f) << "reached where it was sent";
    EXPECT_GT(crate->transform()->position().x, 1.2f) << "and shoved the crate ahead of it";

    // On a dynamic body MovePosition places it, keeping its velocity.
    crate->SetVelocity({0, 0, 3});
    crate->MovePosition({0, 5, 0});
    crate->MoveRotation(Quaternion::Euler(0, 90, 0));
    // One step at 3 m/s moves the crate 0.06 m along z, while gravity takes only about 4 mm off
    // its height.
    Steps(1);
    EXPECT_NEAR(crate->transform()->position().y, 5.f, 0.05f);
    EXPECT_NEAR(crate->transform()->position().z, 0.06f, 0.01f);
    EXPECT_LT(Quaternion::Angle(crate->rotation(), Quaternion::Euler(0, 90, 0)), 0.5f);
}

TEST_F(PhysicsBodyTest, SettingPoseAndVelocityTakesEffectAtOnceAndDragSlowsABody) {
    auto* rb = FloatingBox("b", Vector3(0));
    // No step runs between these setters and the checks, so both the body and its transform have
    // to show the new values right away.
    rb->SetPosition({1, 2, 3});
    EXPECT_EQ(rb->transform()->position(), Vector3(1, 2, 3));
    EXPECT_EQ(rb->position(), Vector3(1, 2, 3));
    rb->SetVelocity({5, 0, 0});
    EXPECT_EQ(rb->velocity(), Vector3(5, 0, 0));
    Steps(50);
    EXPECT_NEAR(rb->transform()->position().x, 6, 1e-3f) << "5 m/s for one second, no drag";
    rb->SetDrag(1);
    Steps(50);
    // v / (1 + drag dt) per step: after a second, 5 / 1.02^50.
    EXPECT_NEAR(rb->velocity().x, 5 / std::pow(1.02f, 50.f), 1e-3f);
}

TEST_F(PhysicsBodyTest, AColliderAddedUnderABodyJoinsItAndMovesTheCentreOfMass) {
    auto* root = Make("root", Vector3(0));
    auto* rb = root->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    root->AddComponent<BoxCollider>();
    auto* arm = Make("arm", {2, 0, 0});
    arm->transform()->SetParent(root->transform());
    arm->AddComponent<BoxCollider>();
    EXPECT_EQ(arm->GetComponent<BoxCollider>()->attachedRigidbody(), rb);
    // Two equal boxes at x = 0 and x = 2 balance at x = 1.
    EXPECT_NEAR(rb->worldCenterOfMass().x, 1.f, 1e-5f);
    // The push acts 1 m to the side of the centre of mass, so it turns the body about y as well as
    // moving it. The check below takes the absolute value because only the spin matters, not its
    // direction.
    rb->AddForceAtPosition({0, 0, 1}, {2, 0, 0}, ForceMode::Impulse);  // at the arm: it spins
    Steps(5);
    EXPECT_GT(std::fabs(rb->angularVelocity().y), 0.1f);
    EXPECT_EQ(arm->transform()->parent(), root->transform());
    EXPECT_NEAR(glm::length(arm->transform()->position() - root->transform()->position()), 2.f, 1e-4f)
        << "the arm turns with the body it belongs to";
}

// The same scene and inputs give the same poses, bit for bit.
std::vector<float> PileUp() {
    // The runner is local, so each call builds its scene from nothing and carries no state over
    // from the run before.
    EngineRunner runner(OneStepPerFrame());
    auto* floor = GameObject::Create("floor");
    floor->transform()->SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 12; ++i) {
        auto* g = GameObject::Create("b");
        // Bodies start 1.1 m apart in height, with small sideways offsets and tilts, so the pile
        // topples and makes many contacts in which any difference between runs would grow.
        g->transform()->SetPosition({0.13f * (i % 3), 1.f + 1.1f * i, 0.07f * (i % 2)});
        g->transform()->SetRotation(Quaternion::Euler(3.f * i, 7.f * i, 0));
        if (i % 2)
            g->AddComponent<BoxCollider>();
        else
            g->AddComponent<SphereCollider>();
        bodies.push_back(g->AddComponent<Rigidbody>());
    }
    bodies[3]->AddExplosionForce(20, {0, 0, 0}, 10, 1, ForceMode::Impulse);
    runner.RunFrames(150);
    std::vector<float> out;
    for (auto* b : bodies) {
        Vector3 p = b->transform()->position();
        Quaternion q = b->transform()->rotation();
        out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
    }
    return out;
}

TEST(PhysicsDeterminism, TwoHeadlessRunsOfOneSceneEndInTheSamePoses) {
    auto a = PileUp();
    auto b = PileUp();
    ASSERT_EQ(a.size(), b.size());
    // Exact comparison, with no tolerance. Each body fills seven floats, so the index divided by 7
    // names the body and the remainder the component.
    for (std::size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i], b[i]) << i;
}

// 50 Hz steps under 60 Hz frames: a frame runs no step or one. Interpolation shows a body moving by the
// same amount every frame; without it the transform stands still on frames with no step.
TEST(PhysicsInterpolation, AnInterpolatedBodyMovesEvenlyFrameByFrameAndItsOwnerStillWins) {
    // At 3 m/s a step covers 0.06 m and a frame 0.05 m. Without interpolation a frame shows either
    // a whole step or nothing, and in 60 frames about ten show nothing; with it each frame shows
    // 0.05 m.
    struct Case {
        const char* name;
        RigidbodyInterpolation mode;
        float fewest, most;  // the range of per-frame moves, metres, at 3 m/s
    };
    const std::vector<Case> cases = {
        {"none", RigidbodyInterpolation::None, 0.f, 0.06f},
        {"interpolate", RigidbodyInterpolation::Interpolate, 0.05f, 0.05f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EngineRunner runner;  // 1/60 s frames
        auto* g = GameObject::Create("ball");
        g->AddComponent<SphereCollider>();
        auto* rb = g->AddComponent<Rigidbody>();
        rb->SetUseGravity(false);
        rb->SetInterpolation(c.mode);
        rb->SetVelocity({3, 0, 0});
        // Lets the first frames pass, so that the measured ones have earlier steps to blend
        // between.
        runner.RunFrames(10);
        float fewest = 1e9f, most = 0, last = g->transform()->position().x;
        for (int f = 0; f < 60; ++f) {
            runner.Frame();
            const float x = g->transform()->position().x;
            fewest = std::min(fewest, x - last);
            most = std::max(most, x - last);
            last = x;
            // The body itself is where the last step left it, at most one step ahead of what is shown.
            EXPECT_GE(rb->position().x, x - 1e-4f);
            EXPECT_LE(rb->position().x - x, 0.06f + 1e-4f);
        }
        EXPECT_NEAR(fewest, c.fewest, 1e-3f);
        EXPECT_NEAR(most, c.most, 1e-3f);

        // Placing the transform by hand is a teleport, shown at once and never blended away.
        g->transform()->SetPosition({-10, 0, 0});
        runner.Frame();
        // The tolerance leaves room for the one step of 0.06 m that may follow the teleport within
        // the frame. Blending from the old place would miss it by metres.
        EXPECT_NEAR(g->transform()->position().x, -10.f, 0.07f);
        runner.RunFrames(3);
        EXPECT_NEAR(g->transform()->position().x, -10.f + 3 * 0.05f, 0.07f);

        // Once it stops, what is shown is where it is.
        rb->Sleep();
        // Gives the shown pose time to catch up with the stopped body, after which the two must be
        // exactly equal.
        runner.RunFrames(2);
        EXPECT_EQ(g->transform()->position(), rb->position());
    }
}

}  // namespace
}  // namespace tf::test
