/*
 * Runs the whole-folder content check on a sound set of files and on a damaged copy of it. Both
 * tests start from the same files, and the second overwrites some and adds others before checking.
 * The result is a list of texts compared in full, so wording, order and count all matter.
 */
#include "AssetsTestTypes.h"
#include "engine/app/EngineRunner.h"
#include "engine/assets/ContentCheck.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

namespace tf::test {
namespace {

// Valid files that still hold awkward references: an axe that upgrades to itself, and id 1 used
// both inside the enemy prefab and in Level01. Ids belong to their own file, so the two do not
// clash. In Level01, ally 1 names the prefab instance and resolves to the Health on it.
void WriteSoundContent(TestContent& c) {
    c.Write("Resources/BuildSettings.json", R"({"$type":"BuildSettings","scenes":["Scenes/Start","Scenes/Level01"]})");
    c.Write("Resources/Move.json", R"({"$type":"OtherAsset","speed":1})");
    c.Write("Data/Weapons/Axe1.json", R"({"$type":"WeaponAsset","damage":3,"upgrade":"Data/Weapons/Axe1"})");
    c.Write("Prefabs/Enemy.prefab.json",
            R"({"components":[{"$type":"Health","$id":1,"ally":{"$id":1},"weapon":"Data/Weapons/Axe1"}]})");
    c.Write("Scenes/Start.scene.json", R"({"objects":[{"name":"Boot"}]})");
    c.Write("Scenes/Level01.scene.json",
            R"({"objects":[{"$prefab":"Prefabs/Enemy","$id":1},{"components":[{"$type":"Health","ally":{"$id":1}}]}]})");
    c.Write("Art/clip.json", R"({"frames":[1,2]})");  // JSON that is not an asset is left alone
}

TEST(ContentCheck, SoundContentHasNoProblemsAndNothingWakes) {
    TestContent content;
    WriteSoundContent(content);
    EngineRunner runner;
    // State noted before the check, which must leave the content path and scene count as it found
    // them.
    std::string before = Application::contentPath();
    int scenes = SceneManager::sceneCount();
    // The list is static and may hold names from earlier tests in the same process.
    Health::awakeOrder.clear();
    LogCapture log;
    EXPECT_EQ(CheckContent(content.root()), std::vector<std::string>{});
    EXPECT_TRUE(log.entries().empty());
    EXPECT_TRUE(Health::awakeOrder.empty());
    EXPECT_EQ(SceneManager::sceneCount(), scenes);
    EXPECT_EQ(Application::contentPath(), before);
}

TEST(ContentCheck, ABrokenCopyNamesEveryFileAndPlace) {
    TestContent content;
    WriteSoundContent(content);
    // Level01 drops out of the build list here, yet its file is still checked below.
    content.Write("Resources/BuildSettings.json", R"({"$type":"BuildSettings","scenes":["Scenes/Start","Scenes/Level02"]})");
    content.Write("Resources/Loose.json", R"({"speed":1})");
    content.Write("Data/Weapons/Axe1.json", R"({"$type":"WeaponAsset","damage":"3"})");
    content.Write("Data/Weapons/Cut.json", R"({"$type":"WeaponAsset",)");
    content.Write("Prefabs/Enemy.prefab.json", R"({"components":[{"$type":"Helth"}]})");
    content.Write("Scenes/Level01.scene.json",
                  R"({"objects":[{"$prefab":"Prefabs/Enemy"},{"components":[{"$type":"Health","ally":{"$id":4}}]}]})");
    EngineRunner runner;
    std::vector<std::string> problems = CheckContent(content.root());
    // The misspelt component is reported once, under the prefab, though Level01 also uses that
    // prefab. The build list's missing scene comes last, after the problems found in the files
    // themselves.
    EXPECT_EQ(problems, (std::vector<std::string>{
        "Data/Weapons/Axe1.json: damage: expected an integer",
        "Data/Weapons/Cut.json: parse error at line 1, column 24: syntax error while parsing object key - "
        "unexpected end of input; expected string literal",
        "Prefabs/Enemy.prefab.json: components[0].$type: unknown component type 'Helth'",
        "Resources/Loose.json: $type: missing (an asset file names its class)",
        "Scenes/Level01.scene.json: objects[1].components[0].ally: no object with $id 4",
        "Resources/BuildSettings.json: scenes[1]: no scene file Scenes/Level02.scene.json",
    }));
    EXPECT_EQ(CheckContent(content.root() + "/nowhere"),
              std::vector<std::string>{content.root() + "/nowhere: no such content folder"});
}

}  // namespace
}  // namespace tf::test
