// Colliders, bodies, joints, layers and tags written in a scene file behave as if built from code.
#include "tests/engine/physics/PhysicsTestKit.h"

#include "engine/assets/FileSceneSource.h"
#include "engine/core/LayerMask.h"
#include "engine/physics/HingeJoint.h"
#include "engine/scene/Scene.h"
#include "tests/support/TestSupport.h"

#include <filesystem>

namespace tf::test {
namespace {

// Boots an engine run from files in a temporary folder and checks how the loaded scene behaves.
// The fixture writes the settings, the layer table and this scene, then starts the runner on that
// folder and runs frames until the load is done. The test reads the authored values first, then
// runs 150 frames so that the resting, zone, ray and hinge checks see settled bodies.
constexpr const char* kArena = R"({"objects":[
  {"name":"Floor","position":[0,-0.5,0],
   "components":[{"$type":"BoxCollider","size":[20,1,20]}]},
  {"name":"Zone","position":[0,0.5,6],
   "components":[{"$type":"BoxCollider","isTrigger":true,"size":[4,1,4]}]},
  {"$id":1,"name":"Post","position":[0,5,0],
   "components":[{"$type":"Rigidbody","$id":2,"isKinematic":true},{"$type":"BoxCollider"}]},
  {"name":"Lamp","position":[1.5,5,0],
   "components":[{"$type":"Rigidbody","mass":2},
                 {"$type":"BoxCollider","size":[2,0.2,0.2]},
                 {"$type":"HingeJoint","connectedBody":{"$id":2},"anchor":[-1,0,0],"axis":[0,0,1],
                  "useLimits":true,"limitMin":-45,"limitMax":45}]},
  {"name":"Enemy","tag":"Enemy","layer":8,"position":[0,3,6],
   "components":[{"$type":"Rigidbody","drag":0.5},
                 {"$type":"CapsuleCollider","radius":0.4,"height":2},
                 {"$type":"SphereCollider","center":[0,1.2,0],"radius":0.3}]}
]})";

class PhysicsSceneFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        fs::create_directories(content.File("Resources"));
        fs::create_directories(content.File("Scenes"));
        // The scene's place in this list is its build index, so LoadSceneAsync(0) below opens
        // Scenes/Arena.
        WriteFile(content.File("Resources/BuildSettings.json"),
                  R"({"$type":"BuildSettings","scenes":["Scenes/Arena"]})");
        // Layer 8 named as the game names it, meeting every layer (the game's own table keeps it apart).
        WriteFile(content.File("Resources/TagsAndLayers.json"),
                  R"({"$type":"TagsAndLayers","tags":["Untagged","Enemy"],"layers":["Default","","","","","","","","AnimationRig"]})");
        WriteFile(content.File("Scenes/Arena.scene.json"), kArena);
        EngineConfig config = OneStepPerFrame();
        config.contentPath = content.path();
        runner = std::make_unique<EngineRunner>(config);
        FileSceneSource::Install();
        auto op = SceneManager::LoadSceneAsync(0, LoadSceneMode::Additive);
        ASSERT_TRUE(op);
        ASSERT_TRUE(runner->RunUntil([&] { return op->isDone(); }, 20));
    }
    static GameObject* Find(const char* name) { return GameObject::Find(name); }

    TempDir content;
    // Held by pointer because it can start only once SetUp has written the files. Declared after
    // content, so it is destroyed first, while the folder still exists.
    std::unique_ptr<EngineRunner> runner;
};

TEST_F(PhysicsSceneFileTest, AuthoredPhysicsComesAliveWithTheScene) {
    auto* enemy = Find("Enemy");
    ASSERT_TRUE(enemy);
    auto* body = enemy->GetComponent<Rigidbody>();
    ASSERT_TRUE(body);
    EXPECT_FLOAT_EQ(body->drag(), 0.5f);
    EXPECT_TRUE(enemy->CompareTag("Enemy"));
    EXPECT_EQ(LayerMask::LayerToName(enemy->layer()), "AnimationRig");
    EXPECT_EQ(enemy->GetComponent<SphereCollider>()->attachedRigidbody(), body);

    // The enemy falls onto the floor and passes through the zone, which hears about it.
    class ZoneLog : public Behaviour {
    public:
        std::vector<std::string> seen;
        void OnTriggerEnter(Collider& other) override { seen.push_back(other.gameObject()->name()); }
    };
    // Added before the fall: the capsule's bottom starts at 3 - 1 = 2 and the zone's top is at 0.5
    // + 0.5 = 1, so the first contact is still to come.
    auto* zone = Find("Zone")->AddComponent<ZoneLog>();
    runner->RunFrames(150);
    EXPECT_NEAR(enemy->transform()->position().y, 1.f, 0.05f) << "standing on its capsule's lower cap";
    // One entry for two colliders: at rest the sphere's lowest point is 1 + 1.2 - 0.3 = 1.9, above
    // the zone's top at 1, so only the capsule enters.
    EXPECT_EQ(zone->seen, (std::vector<std::string>{"Enemy"}));

    // The sphere's top is at 1 + 1.2 + 0.3 = 2.5 and the capsule's at 2, so a ray from above meets
    // the sphere first.
    auto hit = Physics::Raycast({0, 10, 6}, Vec3::down, 20, LayerMask::GetMask("AnimationRig"));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, enemy->GetComponent<SphereCollider>());

    // The lamp hangs from the post by its hinge, stopped at its 45 degree limit.
    auto* lamp = Find("Lamp");
    auto* hinge = lamp->GetComponent<HingeJoint>();
    ASSERT_TRUE(hinge->isConnected());
    EXPECT_EQ(hinge->connectedBody(), Find("Post")->GetComponent<Rigidbody>());
    EXPECT_NEAR(std::fabs(hinge->angle()), 45.f, 2.f);
    // The anchored end started at x = 1.5 - 1 = 0.5, and the swing must leave it there.
    EXPECT_LT(glm::length(lamp->transform()->TransformPoint({-1, 0, 0}) - Vector3(0.5f, 5, 0)), 0.02f);
}

}  // namespace
}  // namespace tf::test
