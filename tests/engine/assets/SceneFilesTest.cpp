/*
 * Drives scene and prefab files from JSON text to live objects. The fixture writes a build list,
 * two scenes, two nested prefabs and an asset, then installs the file scene source, so that tests
 * can load by build index and step frames by hand. Loading goes in stages: objects are built
 * asleep, references are joined, and on a later frame everything wakes and the load completes. The
 * other tests cover scene replacement, cloning and the exact errors for bad content. Health
 * records what it saw on waking, through a static list shared by all tests, which therefore has to
 * be cleared before it is compared.
 */
#include "AssetsTestTypes.h"
#include "engine/app/EngineRunner.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/FileSceneSource.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tf::test {
namespace {

// The innermost prefab. Its id 1 is local to this file and does not collide with id 1 in the enemy
// prefab that nests it.
constexpr const char* kSword = R"({"name":"Sword","components":[{"$type":"Mover","$id":1,"speed":3}]})";
// Health points at two parts of its own prefab: Body by id 2 and the nested sword by id 3. The
// instance is renamed from Sword to Hand, so paths reach it as "Body/Hand".
constexpr const char* kEnemy = R"({"name":"Enemy","tag":"Enemy","layer":9,
  "components":[{"$type":"Health","$id":1,"maxHealth":50,"target":{"$id":2},"holder":{"$id":3}}],
  "children":[{"$id":2,"name":"Body","position":[0,1,0],"children":[{"$prefab":"Prefabs/Sword","$id":3,"name":"Hand"}]}]})";
// The player refers to ids 10, 12 and 20, which appear further down, so references cannot be
// resolved while objects are being read. Id 12 is given by an override to the Health inside the
// first enemy, which lets the scene point at a part of an instance. The second enemy has no
// overrides and serves as the control: its values must stay those of the prefab.
constexpr const char* kArena = R"({"objects":[
  {"$id":1,"name":"Player","tag":"Player","position":[1,2,3],"rotation":[0,90,0],
   "components":[{"$type":"Health","$id":2,"maxHealth":120,"ally":{"$id":12},"target":{"$id":10},
                  "weapon":"Data/Weapons/Axe1","friends":[{"$id":10},{"$id":20}]}],
   "children":[{"name":"Camera","active":false,"components":[{"$type":"Mover","velocity":[0,0,1]}]}]},
  {"$prefab":"Prefabs/Enemy","$id":10,"name":"Enemy A","position":[0,0,10],
   "overrides":[{"$component":"Health","$id":12,"maxHealth":75,"ally":{"$id":2}},
                {"$target":"Body/Hand","$component":"Mover","speed":8},
                {"$target":"Body","scale":[2,2,2]}]},
  {"$prefab":"Prefabs/Enemy","$id":20}
]})";

// The runner is declared after content and so goes away first, before the folder it reads from.
class SceneFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Health::awakeOrder.clear();
        // Build indices follow this list: Start is 0, Arena 1 and Big 2. Big is a bare name with
        // no folder, and its file is written later, by the test that loads it.
        content.Write("Resources/BuildSettings.json",
                      R"({"$type":"BuildSettings","scenes":["Scenes/Start","Scenes/Arena","Big"]})");
        content.Write("Scenes/Start.scene.json", R"({"objects":[{"name":"Boot"}]})");
        content.Write("Scenes/Arena.scene.json", kArena);
        content.Write("Prefabs/Sword.prefab.json", kSword);
        content.Write("Prefabs/Enemy.prefab.json", kEnemy);
        content.Write("Data/Weapons/Axe1.json", R"({"$type":"WeaponAsset","damage":7})");
        EngineConfig config;
        config.contentPath = content.root();
        runner = std::make_unique<EngineRunner>(config);
        // Done once the runner exists and before a test asks for a scene by index.
        FileSceneSource::Install();
    }

    // Loads a build index additively and runs frames until it completes.
    Scene* LoadAndWait(int buildIndex) {
        auto op = SceneManager::LoadSceneAsync(buildIndex, LoadSceneMode::Additive);
        EXPECT_NE(op, nullptr);
        // EXPECT does not stop the function, so a refused load returns here before op is used.
        // Callers assert on the null.
        if (!op) return nullptr;
        EXPECT_TRUE(runner->RunUntil([&] { return op->isDone(); }, 20));
        return SceneManager::GetSceneByBuildIndex(buildIndex);
    }
    // Returns the first root with the name, or null. It searches a single scene, so objects of the
    // same name elsewhere do not interfere.
    static GameObject* Root(Scene* scene, const std::string& name) {
        for (GameObject* g : scene->GetRootGameObjects())
            if (g->name() == name) return g;
        return nullptr;
    }
    // Takes a null object or an unknown path and returns null for both, so callers can pass on an
    // unchecked lookup.
    static GameObject* Child(GameObject* g, const std::string& path) {
        Transform* t = g ? g->transform()->Find(path) : nullptr;
        return t ? t->gameObject() : nullptr;
    }

    TestContent content;
    std::unique_ptr<EngineRunner> runner;
};

TEST_F(SceneFilesTest, BuildsNestedPrefabInstancesWithOverridesAndCrossReferences) {
    LogCapture log;
    Scene* scene = LoadAndWait(1);
    ASSERT_NE(scene, nullptr);
    // The [0] is evaluated just when the expectation fails, and then the list has at least one
    // entry.
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty()) << log.Texts(LogLevel::Error)[0];
    EXPECT_EQ(scene->name(), "Arena");
    EXPECT_EQ(scene->path(), "Scenes/Arena.scene.json");
    GameObject* player = Root(scene, "Player");
    GameObject* a = Root(scene, "Enemy A");
    GameObject* b = Root(scene, "Enemy");
    ASSERT_TRUE(player && a && b);
    // Cameras, bodies and hands are children, so three entries in the file give three roots.
    EXPECT_EQ(scene->rootCount(), 3);

    EXPECT_EQ(player->tag(), "Player");
    EXPECT_EQ(player->transform()->localPosition(), Vector3(1, 2, 3));
    EXPECT_NEAR(player->transform()->forward().x, 1.f, 1e-5f);  // yaw 90: facing +x
    GameObject* camera = Child(player, "Camera");
    ASSERT_NE(camera, nullptr);
    EXPECT_FALSE(camera->activeSelf());
    EXPECT_EQ(camera->GetComponent<Mover>()->velocity, Vector3(0, 0, 1));

    auto* ph = player->GetComponent<Health>();
    auto* ah = a->GetComponent<Health>();
    auto* bh = b->GetComponent<Health>();
    ASSERT_TRUE(ph && ah && bh);
    EXPECT_EQ(ph->maxHealth, 120);
    EXPECT_EQ(ph->ally.get(), ah);                 // an id the scene gave to a part of an instance
    EXPECT_EQ(ph->target.get(), a->transform());   // an object id for a Transform reference
    ASSERT_EQ(ph->friends.size(), 2u);
    EXPECT_EQ(ph->friends[0].get(), ah);           // an object id for a component reference
    EXPECT_EQ(ph->friends[1].get(), bh);
    ASSERT_TRUE(ph->weapon);
    EXPECT_EQ(ph->weapon->damage, 7);

    // Each instance's own references point into that instance.
    EXPECT_EQ(a->tag(), "Enemy");
    EXPECT_EQ(a->layer(), 9);
    EXPECT_EQ(a->transform()->localPosition(), Vector3(0, 0, 10));
    // The override replaces the prefab's 50 for this instance, and the other enemy keeps 50 below.
    EXPECT_EQ(ah->maxHealth, 75);
    EXPECT_EQ(ah->ally.get(), ph);
    // Prefab ids 2 and 3 are resolved afresh per instance: enemy A finds its own Body and Hand,
    // and the other enemy finds its own as well.
    EXPECT_EQ(ah->target.get(), Child(a, "Body")->transform());
    EXPECT_EQ(ah->holder.get(), Child(a, "Body/Hand"));
    EXPECT_EQ(bh->maxHealth, 50);
    EXPECT_FALSE(bh->ally);
    EXPECT_EQ(bh->target.get(), Child(b, "Body")->transform());
    EXPECT_EQ(bh->holder.get(), Child(b, "Body/Hand"));
    EXPECT_EQ(Child(a, "Body")->transform()->localScale(), Vector3(2));
    EXPECT_EQ(Child(b, "Body")->transform()->localScale(), Vector3(1));
    // The override's target path passes through the nested prefab: the sword's speed 3 becomes 8
    // in this instance alone.
    EXPECT_EQ(Child(a, "Body/Hand")->GetComponent<Mover>()->speed, 8.f);
    EXPECT_EQ(Child(b, "Body/Hand")->GetComponent<Mover>()->speed, 3.f);

    // Everything was in place before anything woke.
    EXPECT_EQ(ph->awakeMaxHealth, 120);
    EXPECT_TRUE(ph->awakeHadTarget);
    EXPECT_EQ(ah->awakeMaxHealth, 75);
    EXPECT_TRUE(bh->awakeHadTarget);
    // Waking follows the order of the objects in the file, and the names recorded are already the
    // ones the scene gave.
    EXPECT_EQ(Health::awakeOrder, (std::vector<std::string>{"Player", "Enemy A", "Enemy"}));
}

// Follows one load frame by frame. The request itself does no visible work, the first frame builds
// the scene asleep and stops at 0.9, and the second wakes it, raises the events and reaches 1.
TEST_F(SceneFilesTest, AsyncLoadClimbsTo90PercentAndCompletesOnALaterFrame) {
    int loadedEvents = 0;
    SceneManager::sceneLoaded.Add([&](Scene& s, LoadSceneMode) {
        ++loadedEvents;
        EXPECT_EQ(s.name(), "Arena");
        EXPECT_NE(GameObject::Find("Player"), nullptr);  // awake and active when the event comes
    });
    runner->Frame();
    auto op = SceneManager::LoadSceneAsync(1, LoadSceneMode::Additive);
    ASSERT_NE(op, nullptr);
    int completed = 0;
    op->completed.Add([&](AsyncOperation&) { ++completed; });
    EXPECT_EQ(op->progress(), 0.f);
    EXPECT_FALSE(op->isDone());
    runner->Frame();  // read and built, still asleep
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    // Built objects stay hidden until activation: no event, no result from Find and no Awake yet.
    EXPECT_EQ(loadedEvents, 0);
    EXPECT_EQ(GameObject::Find("Player"), nullptr);
    EXPECT_TRUE(Health::awakeOrder.empty());
    runner->Frame();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(op->progress(), 1.f);
    // Both the scene event and the operation's own event must come exactly once.
    EXPECT_EQ(loadedEvents, 1);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(SceneManager::GetSceneByBuildIndex(1)->isLoaded());

    // Unloading destroys the scene's objects at the end of the frame.
    Ref<GameObject> player = GameObject::Find("Player");
    ASSERT_TRUE(player);
    auto unload = SceneManager::UnloadSceneAsync(1);
    ASSERT_NE(unload, nullptr);
    runner->Frame();
    EXPECT_TRUE(unload->isDone());
    EXPECT_FALSE(player);
    EXPECT_EQ(SceneManager::GetSceneByBuildIndex(1), nullptr);
}

// Two full batches plus 10 objects need three frames. With a batch of k, the frames build k, k and
// 10, so progress is still below 0.9 after two frames and stands at 0.9 after the third.
TEST_F(SceneFilesTest, ABigSceneSpreadsOverFramesAndCanWaitForActivation) {
    std::string big = R"({"objects":[)";
    int n = 2 * FileSceneSource::kObjectsPerFrame + 10;
    // The comma goes before every object except the first, which keeps the array valid JSON.
    for (int i = 0; i < n; ++i) big += (i ? "," : "") + std::string(R"({"components":[{"$type":"Mover"}]})");
    content.Write("Scenes/Big.scene.json", big + "]}");
    auto op = SceneManager::LoadSceneAsync(2, LoadSceneMode::Additive);
    ASSERT_NE(op, nullptr);
    // Set before the first frame runs, so the load has no chance to activate by itself.
    op->allowSceneActivation = false;
    std::vector<float> progress;
    // Six frames are more than building needs. The last three show that progress holds at 0.9 for
    // as long as activation is withheld.
    for (int i = 0; i < 6; ++i) {
        runner->Frame();
        progress.push_back(op->progress());
    }
    EXPECT_GT(progress[0], 0.05f);
    EXPECT_LT(progress[0], progress[1]);
    EXPECT_LT(progress[1], 0.9f);
    EXPECT_FLOAT_EQ(progress[2], 0.9f);
    EXPECT_FLOAT_EQ(progress[5], 0.9f);  // waiting for activation
    EXPECT_FALSE(op->isDone());
    op->allowSceneActivation = true;
    // With everything built already, a single frame is enough to activate and finish.
    runner->Frame();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(SceneManager::GetSceneByBuildIndex(2)->rootCount(), n);
}

// With no name given, the start scene is the first in the build list. Loading Arena in Single mode
// then has to remove Start, so one scene remains and the Boot object is gone.
TEST_F(SceneFilesTest, SingleModeReplacesTheLoadedScenesAndTheStartSceneCanBeNamed) {
    auto boot = FileSceneSource::LoadStartScene();
    ASSERT_NE(boot, nullptr);
    ASSERT_TRUE(runner->RunUntil([&] { return boot->isDone(); }, 10));
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Start");
    auto arena = SceneManager::LoadSceneAsync(1, LoadSceneMode::Single);
    ASSERT_TRUE(runner->RunUntil([&] { return arena->isDone(); }, 10));
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Arena");
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_EQ(GameObject::Find("Boot"), nullptr);

    // A scene that BuildSettings does not list joins after the listed ones.
    content.Write("Scenes/Sandbox.scene.json", R"({"objects":[{"name":"Toy"}]})");
    auto sandbox = FileSceneSource::LoadStartScene("Sandbox");
    ASSERT_NE(sandbox, nullptr);
    ASSERT_TRUE(runner->RunUntil([&] { return sandbox->isDone(); }, 10));
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Sandbox");
    // The build list fills indices 0 to 2, so the unlisted scene gets 3.
    EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex(), 3);
    EXPECT_NE(GameObject::Find("Toy"), nullptr);

    // Capturing starts here so that the log holds the failed lookup and nothing from the loads
    // above.
    LogCapture log;
    EXPECT_EQ(FileSceneSource::LoadStartScene("Nowhere"), nullptr);
    EXPECT_EQ(log.Texts(LogLevel::Error),
              std::vector<std::string>{"no scene 'Nowhere' (looked for Scenes/Nowhere.scene.json)"});
}

TEST_F(SceneFilesTest, InstantiateBuildsPrefabsAndClonesLiveHierarchies) {
    Scene* scene = LoadAndWait(1);
    ASSERT_NE(scene, nullptr);
    auto enemyPrefab = AssetDatabase::Load<Prefab>("Prefabs/Enemy");
    ASSERT_NE(enemyPrefab, nullptr);
    GameObject* player = Root(scene, "Player");
    // Loading Arena has already recorded three names, which would spoil the comparison after the
    // spawn.
    Health::awakeOrder.clear();

    GameObject* spawned = Instantiate(*enemyPrefab, player->transform());
    ASSERT_NE(spawned, nullptr);
    // The root alone gets the "(Clone)" suffix, and parts below it keep their names, so path
    // lookups still work on a copy.
    EXPECT_EQ(spawned->name(), "Enemy(Clone)");
    EXPECT_EQ(spawned->transform()->parent(), player->transform());
    EXPECT_EQ(Child(spawned, "Body/Hand")->name(), "Hand");
    auto* sh = spawned->GetComponent<Health>();
    EXPECT_EQ(sh->target.get(), Child(spawned, "Body")->transform());
    // The value comes from the prefab, not from the 75 that the scene set on one of its instances.
    EXPECT_EQ(sh->awakeMaxHealth, 50);
    EXPECT_TRUE(sh->awakeHadTarget);
    EXPECT_TRUE(spawned->activeInHierarchy());
    EXPECT_EQ(Health::awakeOrder, std::vector<std::string>{"Enemy(Clone)"});

    GameObject* placed = Instantiate(AssetRef<Prefab>(enemyPrefab), Vector3(5, 0, 0), Quaternion::Euler(0, 180, 0));
    ASSERT_NE(placed, nullptr);
    // No parent is given here, so the object lands in the active scene, whereas the one above went
    // under the player.
    EXPECT_EQ(placed->scene(), SceneManager::GetActiveScene());
    EXPECT_NEAR(placed->transform()->position().x, 5.f, 1e-5f);

    GameObject* a = Root(scene, "Enemy A");
    // Moves the object away from the (0, 0, 10) of the scene file, so the clone can match only by
    // copying the live state.
    a->transform()->SetPosition({3, 4, 5});
    GameObject* clone = Instantiate(a);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->name(), "Enemy A(Clone)");
    EXPECT_EQ(Child(clone, "Body")->name(), "Body");
    EXPECT_EQ(clone->transform()->position(), Vector3(3, 4, 5));
    auto* ch = clone->GetComponent<Health>();
    auto* ah = a->GetComponent<Health>();
    ASSERT_NE(ch, nullptr);
    EXPECT_NE(ch, ah);
    EXPECT_EQ(ch->maxHealth, 75);
    EXPECT_EQ(ch->target.get(), Child(clone, "Body")->transform());  // inside: the clone's own part
    EXPECT_EQ(ch->holder.get(), Child(clone, "Body/Hand"));
    // The player is not part of the cloned hierarchy, so this reference is kept as it is and not
    // redirected.
    EXPECT_EQ(ch->ally.get(), player->GetComponent<Health>());      // outside: the same object
    EXPECT_EQ(Child(clone, "Body")->transform()->localScale(), Vector3(2));
    EXPECT_EQ(Child(clone, "Body/Hand")->GetComponent<Mover>()->speed, 8.f);
    EXPECT_EQ(ch->awakeMaxHealth, 75);

    // Cloning a component copies its whole object, children included, and returns the matching
    // component on the copy. The inactive Camera child found below shows that the rest came along.
    Health* copied = Instantiate(player->GetComponent<Health>(), a->transform());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->gameObject()->name(), "Player(Clone)");
    EXPECT_EQ(copied->gameObject()->transform()->parent(), a->transform());
    EXPECT_EQ(copied->maxHealth, 120);
    EXPECT_FALSE(Child(copied->gameObject(), "Camera")->activeSelf());

    LogCapture log;
    EXPECT_EQ(Instantiate(AssetRef<Prefab>()), nullptr);
    EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{"Instantiate: the prefab reference is empty"});
}

// Every entry but the last carries its own mistakes in one file, to show that loading goes on past
// each of them. The last uses a prefab that contains itself, which has to be refused instead of
// nesting for ever.
TEST_F(SceneFilesTest, BadSceneContentReportsFileAndPathAndBuildsTheRest) {
    content.Write("Scenes/Broken.scene.json", R"({"objects":[
      {"name":"A","components":[{"$type":"Nope"},{"$type":"Health","maxHealth":"lots","target":{"$id":99}},{"$type":"Mover","$id":5}]},
      {"name":"B","$id":5,"layer":40,"colour":1},
      {"$prefab":"Prefabs/Missing","name":"C"},
      {"name":"D","components":[{"$type":"Health","ally":{"$id":6},"weapon":"Data/NoWeapon"}]},
      {"name":"E","$id":6,"rotation":"up","components":[{"$type":"Mover","speed":[1]}]},
      "text",
      {"$prefab":"Prefabs/Loop"}
    ]})");
    content.Write("Prefabs/Loop.prefab.json", R"({"children":[{"$prefab":"Prefabs/Loop"}]})");
    Scene* scene = SceneManager::CreateScene("Broken");
    LogCapture log;
    // Load still returns true despite thirteen errors, because the file could be read and a scene
    // was built from it.
    EXPECT_TRUE(SceneLoader::Load("Scenes/Broken.scene.json", *scene));
    const std::string f = "Scenes/Broken.scene.json: ";
    // Errors come in file order while objects are built. The two about unresolved ids come last,
    // since references are joined after all objects exist. Id 6 does exist, but it names E, which
    // has a Mover and no Health. The Loop error carries the prefab's file name because the mistake
    // is in that file.
    EXPECT_EQ(log.Texts(LogLevel::Error), (std::vector<std::string>{
        f + "objects[0].components[0].$type: unknown component type 'Nope'",
        f + "objects[0].components[1].maxHealth: expected an integer",
        f + "objects[1]: unknown member 'colour'",
        f + "objects[1].layer: a layer is 0..31",
        f + "objects[1].$id: $id 5 is used twice",
        f + "objects[2].$prefab: no prefab 'Prefabs/Missing'",
        f + "objects[3].components[0].weapon: no asset 'Data/NoWeapon'",
        f + "objects[4].rotation: expected Euler angles [x, y, z] or a quaternion [x, y, z, w]",
        f + "objects[4].components[0].speed: expected a number",
        f + "objects[5]: expected an object",
        "Prefabs/Loop.prefab.json: children[0].$prefab: prefab 'Prefabs/Loop' contains itself",
        f + "objects[0].components[1].target: no object with $id 99",
        f + "objects[3].components[0].ally: object $id 6 has no Health",
    }));
    std::vector<std::string> names;
    for (GameObject* g : scene->GetRootGameObjects()) names.push_back(g->name());
    // C is absent because its prefab could not be found, and the plain text entry gives no object.
    // B, D and E survive with their bad members skipped. Loop keeps its root, named after the
    // prefab file, since no name is given anywhere.
    EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "D", "E", "Loop"}));
    // A value of the wrong type leaves the field at its class default of 100, and the unknown
    // component before it does not cost A its Health or Mover.
    EXPECT_EQ(Root(scene, "A")->GetComponent<Health>()->maxHealth, 100);
    EXPECT_NE(Root(scene, "A")->GetComponent<Mover>(), nullptr);

    LogCapture missing;
    Scene* other = SceneManager::CreateScene("Other");
    // In contrast to the bad entries above, a file that cannot be opened makes Load return false,
    // with a single error.
    EXPECT_FALSE(SceneLoader::Load("Scenes/Nothing.scene.json", *other));
    EXPECT_EQ(missing.Texts(LogLevel::Error), std::vector<std::string>{"Scenes/Nothing.scene.json: cannot be opened"});
}

}  // namespace
}  // namespace tf::test
