// The shipped content with one hostile edit each (tests/_Game/hostile_content/<case>/ laid over a copy
// of _Game): the content check names every fault, and at run time the faulty value is reported and
// put back in range instead of taking the game down.
#include "MorvalenTools/touch_input/TouchManager.h"
#include "MorvalenTools/touch_input/TouchManagerSettings.h"
#include "_Game/tile_puzzle/PuzzleSandbox.h"
#include "_Game/tile_puzzle/TilePuzzle.h"
#include "_Game/tile_puzzle/TilePuzzleData.h"
#include "engine/app/EngineRunner.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentCheck.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/render/Texture2D.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using Problems = std::vector<std::string>;

// A copy of the shipped content with the named fixture laid over it.
class HostileCopy {
public:
    // An empty fixture name leaves the copy as shipped, for tests that want a sound baseline or
    // make their own edit. The fixture must go on second and with overwrite_existing, because
    // fs::copy reports an error when a target file already exists. Files the fixture does not hold
    // keep their shipped text.
    explicit HostileCopy(const std::string& fixture = {}) {
        fs::copy(tf::test::SourceContentDir(), root(), fs::copy_options::recursive);
        if (!fixture.empty())
            fs::copy(fs::path(tf::test::SourceContentDir()).parent_path() / "tests/_Game/hostile_content" / fixture, root(),
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    // The content sits in a subfolder of the temporary directory, so root() is the path to hand to
    // the content check or to the application, not the directory itself.
    std::string root() const { return dir_.File("_Game"); }
    std::string File(const std::string& relative) const { return root() + "/" + relative; }

private:
    tf::test::TempDir dir_;
};

// The whole problem list is compared, so a missing message, an extra one or a changed order fails
// the case just as a wrong text does.
TEST(HostileContent, TheCheckNamesEveryFaultOfEachFixture) {
    struct Case {
        const char* fixture;
        Problems problems;
    };
    // Two repairs appear in these messages. A number outside its range goes to the nearer end:
    // width 0 becomes 0.01 and height 3e+38 becomes 100. A value picked from a fixed set falls
    // back to 0 instead: with 0 to 5 allowed, 9 does not become 5 but 0, and so does -1.
    const std::vector<Case> cases = {
        {"touch_limit",
         {"Resources/TouchManagerSettings.json: MaxSimultaneousTouch: 2147483647 is out of range (1 to 10); 10 is used"}},
        {"puzzle_sizes",
         {"Data/Puzzle/Sandbox.json: weaponsSequenceGroups[0].list: must not be empty",
          "Data/Puzzle/Sandbox.json: weaponsSequenceGroups[1].type: 9 is not one of 0 to 5; 0 is used",
          "Data/Puzzle/Sandbox.json: startLevel: 2147483647 is out of range (0 to 1000000); 1000000 is used",
          "Data/Puzzle/Sandbox.json: width: 0 is out of range (0.01 to 100); 0.01 is used",
          "Data/Puzzle/Sandbox.json: height: 3e+38 is out of range (0.01 to 100); 100 is used"}},
        {"no_groups", {"Data/Puzzle/Sandbox.json: weaponsSequenceGroups: must not be empty"}},
        {"weapon_kinds",
         {"Data/Weapons/Axe1.json: unknown member 'dammage'",
          "Data/Weapons/Axe1.json: weaponType: 99 is not one of 0 to 5; 0 is used",
          "Data/Weapons/Axe2.json: weaponType: -1 is not one of 0 to 5; 0 is used"}},
        {"flat_box",
         {"Prefabs/Flat.prefab.json: components[0].size: (0, -1, 1) must be positive on every axis; 1 is used for those"}},
        {"unknown_members",
         {"Materials/TileFace.json: unknown member 'shinyness'",
          "Scenes/Odd.scene.json: objects[0].components[0]: unknown member 'isTriger'"}},
        {"no_scenes", {"Resources/BuildSettings.json: scenes: must not be empty (build index 0 is the start scene)"}},
        {"save_outside", {"Data/Saves/PlayerSave.json: saveConfig: the save location \"/etc\" is outside the data folder"}},
        {"huge_picture",
         {"Data/Weapons/Huge.json: texture: Art/Weapons/Huge.png: 4097 x 1 pixels; a picture may be at most 4096 on a "
          "side"}},
        {"broken_picture", {"Data/Weapons/Broken.json: texture: Art/Weapons/Broken: not a readable picture (bad zlib header)"}},
    };
    tf::EngineRunner runner;
    {
        // The unedited copy has to give an empty list first. Otherwise a fault in the shipped
        // content would turn up in each case below and look like the fixture's doing.
        HostileCopy sound;
        EXPECT_EQ(tf::CheckContent(sound.root()), Problems{});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        // A new copy per case keeps the edits apart; laid over one shared copy, the faults of
        // earlier fixtures would add up in later lists.
        HostileCopy copy(c.fixture);
        EXPECT_EQ(tf::CheckContent(copy.root()), c.problems);
    }
}

TEST(HostileContent, MissingOrMisplacedRequiredFilesAreProblems) {
    tf::EngineRunner runner;
    const std::string folder = "is not a file (a folder or something else has its name)";
    {
        HostileCopy copy;
        // The file is deleted from the copy, never from the source content. The message expected
        // here also says what the game loses without it.
        fs::remove(copy.File("Resources/SaveMaster.json"));
        EXPECT_EQ(tf::CheckContent(copy.root()),
                  Problems{"Resources/SaveMaster.json: missing (it lists the game's saves; without it nothing is dealt)"});
    }
    // Both files must give the same wording here, with just the path in front differing.
    for (const char* file : {"Resources/SaveMaster.json", "Resources/TagsAndLayers.json"}) {
        SCOPED_TRACE(file);
        HostileCopy copy;
        fs::remove(copy.File(file));
        // An empty folder now has the file's name, so the path exists but cannot be read as a
        // file. The check has to tell this apart from a missing file, which a bare test for
        // existence would not do.
        fs::create_directories(copy.File(file));
        EXPECT_EQ(tf::CheckContent(copy.root()), Problems{std::string(file) + ": " + folder});
    }
}

TEST(HostileContent, AtRunTimeTheValueIsReportedAndClamped) {
    HostileCopy copy("touch_limit");
    tf::EngineRunner runner;
    // Load gets a name relative to the content, without folder or extension, so the copy must
    // become the content path before anything is loaded.
    tf::Application::SetContentPath(copy.root());
    // The capture has to be in place before the load, since the error is logged while the settings
    // are read.
    tf::LogCapture log;
    auto settings =
        tf::AssetDatabase::Load<MorvalenTools::TouchInput::TouchManagerSettings>("Resources/TouchManagerSettings");
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->MaxSimultaneousTouch, 10);
    EXPECT_TRUE(log.Contains(tf::LogLevel::Error, "Resources/TouchManagerSettings.json: MaxSimultaneousTouch: "
                                                  "2147483647 is out of range (1 to 10); 10 is used"));
    // Settings made in code are not checked: the manager still never allocates past a screen's fingers.
    auto made = std::make_shared<MorvalenTools::TouchInput::TouchManagerSettings>();
    // This object never passes through the loader, so nothing has clamped its field. The 10 slots
    // expected below can come from the manager's own limit alone.
    made->MaxSimultaneousTouch = INT_MAX;
    MorvalenTools::TouchInput::TouchManager manager(made);
    EXPECT_EQ(manager.slotCount(), 10);
    // The content path is set through a static call and would outlast this test, so the loaded
    // assets are dropped and the path goes back to the shipped content.
    tf::AssetDatabase::Clear();
    tf::Application::SetContentPath(tf::test::SourceContentDir());
}

// 4097 is one pixel over the limit of 4096, and the picture is just 1 pixel high: the limit holds
// for each side, not for the area.
TEST(HostileContent, AHugePictureIsRefusedBeforeItIsDecoded) {
    HostileCopy copy("huge_picture");
    tf::EngineRunner runner;
    tf::Application::SetContentPath(copy.root());
    std::string error;
    // TryLoad reports failure by returning null and filling in the error text. The name is asked
    // for without an extension, while the message gives the file with its .png.
    EXPECT_EQ(tf::AssetDatabase::TryLoad("Art/Weapons/Huge", &error), nullptr);
    EXPECT_EQ(error, "Art/Weapons/Huge.png: 4097 x 1 pixels; a picture may be at most 4096 on a side");
    tf::AssetDatabase::Clear();
    tf::Application::SetContentPath(tf::test::SourceContentDir());
}

// Adding 1 to INT_MAX as an int is undefined behaviour in C++, so the sum has to be limited
// without ever being formed in that type. At the other end, -5 and 2 would make -3, and the result
// is 0.
TEST(HostileContent, PuzzleLevelsSaturateInsteadOfOverflowing) {
    using Game::Scripts::TilePuzzle::PuzzleSandbox;
    EXPECT_EQ(PuzzleSandbox::LevelOf(0, 3), 3);
    EXPECT_EQ(PuzzleSandbox::LevelOf(INT_MAX, 1), INT_MAX);
    EXPECT_EQ(PuzzleSandbox::LevelOf(INT_MAX, INT_MAX), INT_MAX);
    EXPECT_EQ(PuzzleSandbox::LevelOf(-5, 2), 0);
}

}  // namespace
