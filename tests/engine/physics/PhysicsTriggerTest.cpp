// Trigger contacts as zones, attack spheres and hit boxes see them: one enter per contact start, on both
// objects, after the physics step; exits when they part.
#include "tests/engine/physics/PhysicsTestKit.h"

#include <algorithm>

namespace tf::test {
namespace {

using Log = std::vector<std::string>;

class PhysicsTriggerTest : public PhysicsTest {
protected:
    Log log;
    TriggerLog* Listen(Component* c) {
        auto* l = c->gameObject()->AddComponent<TriggerLog>();
        l->log = &log;
        return l;
    }
    // Slides `mover` along x by `step` per frame for `frames` frames, noting the frame of each call.
    std::vector<std::pair<int, std::string>> Slide(Transform* mover, float step, int frames) {
        std::vector<std::pair<int, std::string>> seen;
        for (int f = 0; f < frames; ++f) {
            mover->SetPosition(mover->position() + Vector3(step, 0, 0));
            std::size_t before = log.size();
            runner.Frame();
            for (std::size_t i = before; i < log.size(); ++i) seen.emplace_back(f, log[i]);
        }
        return seen;
    }
};

TEST_F(PhysicsTriggerTest, EnterFiresOncePerContactStartForBothObjectsAndAgainAfterParting) {
    auto* wall = Box("wall", Vector3(0));
    auto* sensor = Sphere("sensor", {-3, 0, 0}, 0.5f);
    sensor->SetIsTrigger(true);
    Body(sensor, true);
    Listen(wall);
    Listen(sensor);

    // x = -3 + 0.3 (f + 1): first overlap at f = 6 (x = -0.9), last at f = 12 (x = 0.9).
    auto seen = Slide(sensor->transform(), 0.3f, 20);
    std::vector<std::pair<int, std::string>> expected = {
        {6, "wall enter sensor"}, {6, "sensor enter wall"}, {13, "wall exit sensor"}, {13, "sensor exit wall"}};
    EXPECT_EQ(seen, expected);

    log.clear();
    seen = Slide(sensor->transform(), -0.3f, 20);  // back through the wall
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].second, "wall enter sensor");
    EXPECT_EQ(seen[3].second, "sensor exit wall");
}

struct PairCase {
    const char* name;
    bool sensorHasBody;
    bool targetIsTrigger;
    bool targetHasBody;
    bool reports;
};

TEST_F(PhysicsTriggerTest, ATriggerContactCountsWhenAtLeastOneSideHasABody) {
    const std::vector<PairCase> cases = {
        {"static trigger, static collider", false, false, false, false},
        {"static trigger, kinematic body", false, false, true, true},
        {"kinematic trigger, static collider", true, false, false, true},
        {"kinematic trigger, kinematic body", true, false, true, true},
        {"static trigger, static trigger", false, true, false, false},
        {"kinematic trigger, static trigger", true, true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        auto* target = Box("target", Vector3(0));
        target->SetIsTrigger(c.targetIsTrigger);
        if (c.targetHasBody) Body(target, true);
        auto* sensor = Sphere("sensor", {-2, 0, 0});
        sensor->SetIsTrigger(true);
        if (c.sensorHasBody) Body(sensor, true);
        Listen(target);
        Slide(sensor->transform(), 0.5f, 4);
        EXPECT_EQ(log, c.reports ? Log{"target enter sensor"} : Log{});
        DestroyImmediate(target->gameObject());
        DestroyImmediate(sensor->gameObject());
        Steps(1);
    }
}

TEST_F(PhysicsTriggerTest, AFallingBodyEntersAZoneThroughEachOfItsColliders) {
    auto* zone = Box("zone", Vector3(0), {4, 1, 4});
    zone->SetIsTrigger(true);
    Listen(zone);
    auto* player = Make("player", {0, 4, 0});
    player->AddComponent<Rigidbody>();
    auto* feet = Make("feet", {0, 3.5f, 0});
    feet->transform()->SetParent(player->transform());
    feet->AddComponent<BoxCollider>()->SetSize(Vector3(0.5f));
    auto* head = Make("head", {0, 4.5f, 0});
    head->transform()->SetParent(player->transform());
    head->AddComponent<SphereCollider>()->SetRadius(0.25f);
    Listen(player->transform()->GetChild(0));
    Listen(player->transform());  // the body's object hears about its children's contacts

    ASSERT_TRUE(runner.RunUntil([&] { return log.size() >= 10; }, 200)) << log.size();
    Steps(20);
    const Log expected = {
        "zone enter feet", "feet enter zone", "player enter zone",
        "zone enter head", "player enter zone",
        "zone exit feet", "feet exit zone", "player exit zone",
        "zone exit head", "player exit zone",
    };
    EXPECT_EQ(log, expected);
}

TEST_F(PhysicsTriggerTest, ACollidersLeavingTheWorldEndsItsContactsAndItsPartnerHearsAtOnce) {
    auto* wall = Box("wall", Vector3(0));
    auto* sensor = Sphere("sensor", Vector3(0));
    sensor->SetIsTrigger(true);
    Body(sensor, true);
    Listen(wall);
    Listen(sensor);
    Steps(1);
    EXPECT_EQ(log, (Log{"wall enter sensor", "sensor enter wall"}));

    // The collider switched off tells its partner, not its own object; back inside is a new contact.
    log.clear();
    wall->SetEnabled(false);
    EXPECT_EQ(log, Log{"sensor exit wall"}) << "in the same call, not at the next step";
    Steps(3);
    EXPECT_EQ(log, Log{"sensor exit wall"});
    wall->SetEnabled(true);
    Steps(2);
    EXPECT_EQ(log, (Log{"sensor exit wall", "sensor enter wall", "wall enter sensor"}))
        << "the wall came back after the sensor, so it now comes second";

    log.clear();
    sensor->gameObject()->SetActive(false);
    EXPECT_EQ(log, Log{"wall exit sensor"});
    Steps(2);
    sensor->gameObject()->SetActive(true);
    Steps(2);
    EXPECT_EQ(log, (Log{"wall exit sensor", "wall enter sensor", "sensor enter wall"}));

    // Destroyed: the partner still gets the collider that is going, with its name.
    log.clear();
    Destroy(wall->gameObject());
    Steps(1);
    EXPECT_EQ(log, Log{"sensor exit wall"});

    // A disabled trigger never starts one.
    log.clear();
    auto* post = Box("post", Vector3(0));
    Listen(post);
    sensor->SetEnabled(false);
    sensor->transform()->SetPosition({5, 0, 0});
    Steps(1);
    sensor->transform()->SetPosition(Vector3(0));
    Steps(2);
    EXPECT_TRUE(log.empty());
}

TEST_F(PhysicsTriggerTest, AnExitCallbackThatDestroysMoreLeavesTheWorldConsistent) {
    // A zone that closes when its last visitor leaves: the exit call destroys the zone itself.
    class ClosingZone : public Behaviour {
    public:
        void OnTriggerExit(Collider&) override { DestroyImmediate(gameObject()); }
    };
    auto* zone = Box("zone", Vector3(0), {2, 2, 2});
    zone->SetIsTrigger(true);
    zone->gameObject()->AddComponent<ClosingZone>();
    auto* visitor = Sphere("visitor", Vector3(0));
    Body(visitor, true);
    auto* other = Sphere("other", Vector3(0.5f, 0, 0));
    Body(other, true);
    Listen(other);
    Steps(1);
    ASSERT_EQ(log, Log{"other enter zone"});
    DestroyImmediate(visitor->gameObject());  // the zone hears, closes, and other hears of that
    EXPECT_EQ(log, (Log{"other enter zone", "other exit zone"}));
    Steps(2);
    EXPECT_EQ(runner.loop().Find<PhysicsModule>()->world().colliderCount(), 1);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(PhysicsTriggerTest, PartsOfOneBodyDoNotTriggerEachOther) {
    auto* hand = Box("hand", Vector3(0));
    Body(hand, true);
    auto* sphere = Make("attackSphere", Vector3(0));
    sphere->transform()->SetParent(hand->transform());
    auto* trigger = sphere->AddComponent<SphereCollider>();
    trigger->SetIsTrigger(true);
    Listen(hand);
    Listen(trigger);
    Steps(3);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(trigger->attachedRigidbody(), hand->GetComponent<Rigidbody>());
}

TEST_F(PhysicsTriggerTest, TheCallbackMayDestroyOrDeactivateWhatItTouches) {
    // A hit that kills: the receiver deactivates the other object in the middle of the calls.
    class Killer : public Behaviour {
    public:
        void OnTriggerEnter(Collider& other) override { other.gameObject()->SetActive(false); }
    };
    auto* sphere = Sphere("attack", Vector3(0));
    sphere->SetIsTrigger(true);
    Body(sphere, true);
    sphere->gameObject()->AddComponent<Killer>();
    auto* victim = Box("victim", Vector3(0));
    Body(victim, true);
    Listen(victim);
    Box("bystander", {0.2f, 0, 0});
    Steps(2);
    EXPECT_FALSE(victim->gameObject()->activeInHierarchy());
    EXPECT_TRUE(log.empty()) << "the victim's object went inactive before its turn";

    // A sensor that switches itself off on its first touch: the other side never hears of the contact,
    // neither the begin it had not yet been told nor an end.
    class OneShot : public Behaviour {
    public:
        void OnTriggerEnter(Collider&) override { gameObject()->SetActive(false); }
    };
    log.clear();
    auto* shot = Sphere("shot", {0, 5, 0});
    shot->SetIsTrigger(true);
    Body(shot, true);
    shot->gameObject()->AddComponent<OneShot>();
    auto* target = Box("target", {0, 5, 0});
    Listen(target);
    Steps(2);
    EXPECT_FALSE(shot->gameObject()->activeInHierarchy());
    EXPECT_EQ(log, Log{});

    auto* second = Box("second", Vector3(0));
    Body(second, true);
    second->gameObject()->AddComponent<Killer>();
    Steps(1);
    DestroyImmediate(second->gameObject());
    Steps(2);
}

TEST(PhysicsTriggerFrames, ATriggerOnAnInterpolatedBodyIsWhereTheBodyIsNotWhereItIsShown) {
    EngineRunner runner;  // 60 Hz frames over 50 Hz steps: the shown pose trails the body's
    auto* body = GameObject::Create("body");
    body->transform()->SetPosition({0, 40, 0});
    body->AddComponent<BoxCollider>()->SetSize(Vector3(0.5f));
    auto* rb = body->AddComponent<Rigidbody>();
    rb->SetInterpolation(RigidbodyInterpolation::Interpolate);
    auto* feet = GameObject::Create("feet");
    feet->transform()->SetParent(body->transform());
    feet->transform()->SetLocalPosition({0, -0.5f, 0});
    auto* trigger = feet->AddComponent<SphereCollider>();
    trigger->SetRadius(0.05f);
    trigger->SetIsTrigger(true);
    runner.RunFrames(30);  // falling fast: a step is 0.1 m and more
    for (int f = 0; f < 20; ++f) {
        runner.Frame();
        const Vector3 truePoint = rb->position() + Vector3(0, -0.5f, 0);
        ASSERT_GT(glm::length(feet->transform()->position() - truePoint), 0.f) << "shown behind the body";
        auto found = Physics::OverlapSphere(truePoint, 0.01f, Physics::AllLayers, QueryTriggerInteraction::Collide);
        EXPECT_NE(std::find(found.begin(), found.end(), trigger), found.end()) << "frame " << f;
    }
}

}  // namespace
}  // namespace tf::test
