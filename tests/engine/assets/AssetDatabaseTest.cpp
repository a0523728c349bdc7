/*
 * Writes small JSON asset files into a temporary content folder and checks what the asset database
 * makes of them: one shared object per file, references resolved by path, exact error texts, files
 * that land late, and runtime copies. The fixture fills the folder, then starts an engine run
 * whose content path points there, so loads by relative path find those files. Tests may add files
 * before asking for them, and LogCapture objects collect what is logged from the point where they
 * are made. The last test manages two engine runs itself, to show that loaded assets do not
 * outlive a run.
 */
#include "AssetsTestTypes.h"
#include "engine/app/EngineRunner.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace tf::test {
namespace {

// The runner is declared after the content, so it is destroyed first and the folder object
// outlives the engine that reads from it.
class AssetDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Axe1 and Axe2 name each other as upgrade, which makes a reference cycle. A loader that
        // read references without remembering assets already begun would never finish here.
        content.Write("Data/Weapons/Axe1.json",
                      R"({"$type":"WeaponAsset","damage":7,"label":"Axe","stats":[{"name":"weight","value":3}],"upgrade":"Data/Weapons/Axe2"})");
        content.Write("Data/Weapons/Axe2.json", R"({"$type":"WeaponAsset","damage":9,"upgrade":"Data/Weapons/Axe1"})");
        content.Write("Resources/MoveSettings.json", R"({"$type":"OtherAsset","speed":2.5})");
        EngineConfig config;
        config.contentPath = content.root();
        runner = std::make_unique<EngineRunner>(config);
    }
    TestContent content;
    std::unique_ptr<EngineRunner> runner;
};

TEST_F(AssetDatabaseTest, LoadsEachFileOnceWithTheClassItsTypeNames) {
    auto axe = AssetDatabase::Load<WeaponAsset>("Data/Weapons/Axe1");
    ASSERT_NE(axe, nullptr);
    EXPECT_EQ(axe->damage, 7);
    EXPECT_EQ(axe->label, "Axe");
    ASSERT_EQ(axe->stats.size(), 1u);
    EXPECT_EQ(axe->stats[0].name, "weight");
    EXPECT_EQ(axe->name(), "Axe1");
    EXPECT_EQ(axe->assetPath(), "Data/Weapons/Axe1");
    EXPECT_EQ(axe->TypeName(), "WeaponAsset");
    EXPECT_EQ(axe->loadedCalls, 1);
    // The extension and a leading "./" are other spellings of the same path. The shared pointers
    // are compared, so equal field values in a second object would not pass.
    EXPECT_EQ(AssetDatabase::Load<WeaponAsset>("Data/Weapons/Axe1.json"), axe);
    EXPECT_EQ(AssetDatabase::Load<WeaponAsset>("./Data/Weapons/Axe1"), axe);
    // Still 1 after three loads: the other spellings found the object in memory and did not run
    // OnLoaded again.
    EXPECT_EQ(axe->loadedCalls, 1);

    // References by path, through a cycle back to the first asset.
    ASSERT_TRUE(axe->upgrade);
    EXPECT_EQ(axe->upgrade->damage, 9);
    EXPECT_EQ(axe->upgrade->upgrade.get(), axe.get());
    EXPECT_EQ(axe->upgrade.path(), "Data/Weapons/Axe2");
}

// A name missing from Resources gives null without a log entry, whereas AssetDatabase::Load
// reports a missing path as an error.
TEST_F(AssetDatabaseTest, ResourcesLoadByNameAndMissingOnesAreSilent) {
    LogCapture log;
    auto settings = Resources::Load<OtherAsset>("MoveSettings");
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->speed, 2.5f);
    EXPECT_EQ(Resources::Load<OtherAsset>("NoSuchSettings"), nullptr);
    // Must be checked before the next load, which finds the file but asks for the wrong class and
    // so does log an error.
    EXPECT_TRUE(log.entries().empty());
    EXPECT_EQ(Resources::Load<WeaponAsset>("MoveSettings"), nullptr);
    EXPECT_EQ(log.Texts(LogLevel::Error),
              std::vector<std::string>{"asset 'Resources/MoveSettings' is a OtherAsset, not a WeaponAsset"});
}

// Two grades of failure are told apart. A bad field or reference is reported and the asset still
// loads with the rest of its data; a missing or unsuitable $type, broken JSON or a root that is no
// object yields null.
TEST_F(AssetDatabaseTest, BadAssetFilesReportOneErrorEachAndTheLoadGoesOn) {
    struct Case {
        const char* file;
        const char* text;
        // The whole list of error texts is compared, so an extra message fails a case just as a
        // missing one does.
        std::vector<std::string> errors;
        bool loads;
    };
    // File F breaks off after 32 characters, hence the parse error at column 33. Health in G is a
    // component class of these tests, so it gets another message than the unknown name in D.
    const Case cases[] = {
        {"Data/A.json", R"({"$type":"WeaponAsset","damage":"high","label":"kept"})",
         {"Data/A.json: damage: expected an integer"}, true},
        {"Data/B.json", R"({"$type":"WeaponAsset","upgrade":"Data/Nothing"})",
         {"Data/B.json: upgrade: no asset 'Data/Nothing'"}, true},
        {"Data/C.json", R"({"$type":"WeaponAsset","upgrade":"Resources/MoveSettings"})",
         {"Data/C.json: upgrade: asset 'Resources/MoveSettings' is a OtherAsset, not a WeaponAsset"}, true},
        {"Data/D.json", R"({"$type":"Sword"})", {"Data/D.json: $type: unknown asset type 'Sword'"}, false},
        {"Data/E.json", R"({"damage":1})", {"Data/E.json: $type: missing (an asset file names its class)"}, false},
        {"Data/F.json", R"({"$type":"WeaponAsset","damage":)",
         {"Data/F.json: parse error at line 1, column 33: syntax error while parsing value - unexpected end of "
          "input; expected '[', '{', or a literal"},
         false},
        {"Data/G.json", R"({"$type":"Health"})", {"Data/G.json: $type: 'Health' is not an asset type"}, false},
        {"Data/H.json", "[]", {"Data/H.json: expected a JSON object"}, false},
    };
    for (const Case& c : cases) {
        content.Write(c.file, c.text);
        // Made anew for each case, so that errors of an earlier file are not counted against this
        // one.
        LogCapture log;
        std::string path = AssetDatabase::Canonical(c.file);
        auto asset = AssetDatabase::Load<WeaponAsset>(path);
        EXPECT_EQ(asset != nullptr, c.loads) << c.file;
        EXPECT_EQ(log.Texts(LogLevel::Error), c.errors) << c.file;
        // The label stands after the faulty damage field in the file, so its value shows that
        // reading went on past the error.
        if (asset && std::string(c.file) == "Data/A.json") {
            EXPECT_EQ(asset->label, "kept");
        }
        LogCapture again;  // a file is read once: its problems are not reported twice
        AssetDatabase::Load<WeaponAsset>(path);
        if (c.loads) {
            EXPECT_TRUE(again.entries().empty()) << c.file;
        }
    }
    LogCapture log;
    EXPECT_EQ(AssetDatabase::Load<WeaponAsset>("Data/Nothing"), nullptr);
    EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{"no asset 'Data/Nothing'"});
}

// Paths can be announced before their files exist. Between ExpectLater and Arrived a path counts
// as arriving, with or without its extension.
TEST_F(AssetDatabaseTest, AFileOnItsWayIsArrivingUntilItLandsThenLoads) {
    AssetDatabase::ExpectLater({"Data/Weapons/Axe3.json", "Prefabs/Late.prefab.json"});
    EXPECT_TRUE(AssetDatabase::Arriving("Data/Weapons/Axe3"));
    EXPECT_TRUE(AssetDatabase::Arriving("Data/Weapons/Axe3.json"));
    EXPECT_TRUE(AssetDatabase::Arriving("Prefabs/Late.prefab.json"));
    EXPECT_FALSE(AssetDatabase::Arriving("Data/Weapons/Axe1"));
    EXPECT_FALSE(AssetDatabase::Arriving(""));
    // Asked for too early it is not there; once it lands it loads, the early miss forgotten.
    EXPECT_EQ(AssetDatabase::TryLoad("Data/Weapons/Axe3", nullptr), nullptr);
    content.Write("Data/Weapons/Axe3.json", R"({"$type":"WeaponAsset","damage":11})");
    // Just one of the two announced files is reported, so the prefab must stay arriving while Axe3
    // becomes loadable. The file is written first because the load that follows reads it.
    AssetDatabase::Arrived({"Data/Weapons/Axe3.json"});
    EXPECT_FALSE(AssetDatabase::Arriving("Data/Weapons/Axe3"));
    EXPECT_TRUE(AssetDatabase::Arriving("Prefabs/Late"));
    auto axe = AssetDatabase::Load<WeaponAsset>("Data/Weapons/Axe3");
    ASSERT_NE(axe, nullptr);
    EXPECT_EQ(axe->damage, 11);

    // Loaded after it landed, it is left alone when told again.
    LogCapture log;
    // A repeated report must neither replace the object that others already hold nor log anything.
    AssetDatabase::Arrived({"Data/Weapons/Axe3.json"});
    EXPECT_EQ(AssetDatabase::Load<WeaponAsset>("Data/Weapons/Axe3"), axe);
    EXPECT_TRUE(log.entries().empty());
    // A stand-in of a class that cannot be read again in place stays as it was, with one error.
    content.Write("Data/Weapons/Axe4.json", R"({"$type":"WeaponAsset","damage":1})");
    AssetDatabase::ExpectLater({"Data/Weapons/Axe4.json"});
    auto standIn = AssetDatabase::Load<WeaponAsset>("Data/Weapons/Axe4");
    AssetDatabase::Arrived({"Data/Weapons/Axe4.json"});
    EXPECT_EQ(AssetDatabase::Load<WeaponAsset>("Data/Weapons/Axe4"), standIn);
    EXPECT_EQ(log.Count(LogLevel::Error, "cannot be read again"), 1);
    AssetDatabase::Arrived({"Prefabs/Late.prefab.json"});
}

// A copy owns its plain values and its stats vector, while its asset references still point to the
// shared objects. It has no asset path, and loading the original path goes on giving the original.
TEST_F(AssetDatabaseTest, InstantiateMakesADeepRuntimeCopy) {
    auto axe = AssetDatabase::Load<WeaponAsset>("Data/Weapons/Axe1");
    ASSERT_NE(axe, nullptr);
    std::shared_ptr<WeaponAsset> copy = Instantiate(*axe);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, axe);
    EXPECT_EQ(copy->name(), "Axe1(Clone)");
    EXPECT_EQ(copy->assetPath(), "");
    EXPECT_EQ(copy->damage, 7);
    EXPECT_EQ(copy->stats[0].name, "weight");
    EXPECT_EQ(copy->upgrade.get(), axe->upgrade.get());  // references stay on the shared asset
    // A copy that both took over the counter and ran OnLoaded again would show 2.
    EXPECT_EQ(copy->loadedCalls, 1);
    // One plain field and one element inside the vector are changed; the original keeping 7 and 3
    // shows that the elements were copied too.
    copy->damage = 1;
    copy->stats[0].value = 99;
    EXPECT_EQ(axe->damage, 7);
    EXPECT_EQ(axe->stats[0].value, 3);
    EXPECT_EQ(AssetDatabase::Load<WeaponAsset>("Data/Weapons/Axe1"), axe);
    EXPECT_EQ(Instantiate(*copy)->name(), "Axe1(Clone)(Clone)");
}

// Uses no fixture because it needs one run to end before the next begins, inside a single test.
TEST(AssetDatabaseRun, AnEngineRunStartsWithAFreshDatabase) {
    TestContent content;
    content.Write("Data/X.json", R"({"$type":"OtherAsset","speed":1})");
    EngineConfig config;
    config.contentPath = content.root();
    std::weak_ptr<OtherAsset> first;
    {
        EngineRunner runner(config);
        auto x = AssetDatabase::Load<OtherAsset>("Data/X");
        ASSERT_NE(x, nullptr);
        first = x;
        // Rewritten while the first run holds speed 1, so the 2 read below can come only from a
        // new read of the file.
        content.Write("Data/X.json", R"({"$type":"OtherAsset","speed":2})");
    }
    // The local pointer x is gone with the block, so an expired weak pointer means that the
    // database let go of its share as well.
    EXPECT_TRUE(first.expired());
    EngineRunner runner(config);
    EXPECT_EQ(AssetDatabase::Load<OtherAsset>("Data/X")->speed, 2.f);
}

}  // namespace
}  // namespace tf::test
