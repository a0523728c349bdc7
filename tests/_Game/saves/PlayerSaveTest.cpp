/*
 * Runs PlayerSave against real files in a temporary folder and checks both the exact text it
 * writes and the state it ends up with. The fixture points the persistent data path at that folder
 * and gives the save its version and location, which has to happen before a Load or Save can find
 * player.save. The tests then follow the save through its life: first run, round trip, recording
 * of seen weapons, repair of bad values, an unreadable file and a file naming another location.
 * Expected texts are compared byte for byte, so a change in key order or default values shows up
 * here. Log counts matter as much as values, since a repair must warn and a refusal must report an
 * error.
 */
#include "_Game/saves/PlayerSave.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using MorvalenTools::Core::Save::DirectoryMode;
using MorvalenTools::Core::Save::FileConfiguration;
using Game::Scripts::TilePuzzle::WeaponType;
using tf::LogLevel;

// Weapon definitions, with the kind as a field or behind an accessor.
struct Weapon {
    // Read directly as a field by AddSeenWeapon, while WeaponWithAccessor offers the same value
    // through a call; the cycle test passes both shapes.
    WeaponType weaponType;
};
// The accessor shares its name with the enum and hides it inside the class, so the enum is written
// with its full namespace here; the short name would not compile.
class WeaponWithAccessor {
public:
    explicit WeaponWithAccessor(Game::Scripts::TilePuzzle::WeaponType kind) : weaponType_(kind) {}
    Game::Scripts::TilePuzzle::WeaponType WeaponType() const { return weaponType_; }

private:
    Game::Scripts::TilePuzzle::WeaponType weaponType_;
};

// The authored location as it stands in the file, where RelativeToPersistentDataPath is written as
// 0. Tests search for it to prove which location a save carries.
constexpr const char* kConfig =
    R"("saveConfig":{"directoryMode":0,"directory":"","fileName":"player","fileExtension":"save"})";
// The groups follow a fixed order that is not the numeric one: position 3 holds type 5 and
// position 5 holds type 3. Tests that index SeenWeapons() must use the position, not the enum
// value.
constexpr const char* kDefaultGroups =
    R"([{"type":0,"list":[false,false,false]},{"type":1,"list":[false,false,false]},{"type":2,"list":[false,false,false]},)"
    R"({"type":5,"list":[false,false,false]},{"type":4,"list":[false,false,false]},{"type":3,"list":[false,false,false]}])";

class PlayerSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        tf::Application::SetPersistentDataPath(dir.path());
        Author(save);
    }
    // Static so that a test can prepare a second PlayerSave on the same file; reading back through
    // a fresh object proves that the values came from the disk.
    static void Author(PlayerSave& s) {
        s._version = 1;
        s.saveConfig = FileConfiguration{DirectoryMode::RelativeToPersistentDataPath, "", "player", "save"};
    }
    std::string File() const { return tf::test::ReadFile(dir.File("player.save")); }
    void WriteFile(const std::string& text) const { tf::test::WriteFile(dir.File("player.save"), text); }
    // Gives an empty vector when no group has the kind, which cannot be mistaken for a group of
    // three false flags.
    std::vector<bool> Flags(WeaponType kind) const {
        for (const auto& g : save.SeenWeapons())
            if (g.Type() == kind) return g.List();
        return {};
    }

    tf::test::TempDir dir;
    tf::LogCapture log;
    PlayerSave save;
};

TEST_F(PlayerSaveTest, FirstWriteIsTheDefaultLine) {
    // A value left in memory: the zero expected after Load shows that a missing file resets the
    // save instead of leaving it as it was.
    save.level = 4;
    EXPECT_FALSE(save.Load());  // first run: no file
    EXPECT_EQ(save.Level(), 0);
    save.SetLastWeaponIndexInGroup(0);  // the first puzzle's weapon is chosen
    save.Save();
    EXPECT_EQ(File(), std::string(R"({"_version":1,)") + kConfig + R"(,"level":0,"seenWeapons":)" + kDefaultGroups +
                          R"(,"lastWeaponIndexInGroup":0})");
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(PlayerSaveTest, ReadsBackWhatItWrote) {
    save.level = 12;
    save.SetLastWeaponIndexInGroup(2);
    // There is no Save call in this test: AddSeenWeapon writes the file itself, and the level and
    // index set before it go out in the same write.
    save.AddSeenWeapon(WeaponType::Hammer);
    PlayerSave again;
    Author(again);
    EXPECT_TRUE(again.Load());
    EXPECT_EQ(again.Level(), 12);
    EXPECT_EQ(again.LastWeaponIndexInGroup(), 2);
    EXPECT_EQ(again.SeenWeapons(), save.SeenWeapons());
    EXPECT_TRUE(log.entries().empty());
}

// The index in the group picks the flag to set. Indices 0, 2, 1 give {true, false, false}, then
// {true, false, true}; the third would make all flags true, so the group is cleared to three false
// ones and a new cycle begins.
TEST_F(PlayerSaveTest, AddSeenWeaponCyclesThroughTheThreeWeaponsOfAKind) {
    const int order[] = {0, 2, 1};
    const std::vector<bool> expected[] = {{true, false, false}, {true, false, true}, {false, false, false}};
    for (int step = 0; step < 3; ++step) {
        save.SetLastWeaponIndexInGroup(order[step]);
        // Even steps pass the type with a field and odd steps the one with an accessor, so both
        // ways of reading the kind act on the same group.
        if (step % 2 == 0)
            save.AddSeenWeapon(Weapon{WeaponType::Spear});
        else
            save.AddSeenWeapon(WeaponWithAccessor(WeaponType::Spear));
        EXPECT_EQ(Flags(WeaponType::Spear), expected[step]) << step;
        PlayerSave onDisk;  // every call saves
        Author(onDisk);
        ASSERT_TRUE(onDisk.Load());
        EXPECT_EQ(onDisk.SeenWeapons(), save.SeenWeapons());
    }
    // The cycle belongs to one kind: the other five groups must stay untouched, even when the
    // Spear group is cleared.
    for (WeaponType other : {WeaponType::Dagger, WeaponType::Sword, WeaponType::Axe, WeaponType::Hammer,
                             WeaponType::GreatSword})
        EXPECT_EQ(Flags(other), std::vector<bool>(3, false));
    EXPECT_EQ(save.SeenWeapons()[3].Type(), WeaponType::Spear);  // groups stay in their fixed order
}

// A group has indices 0 to 2, so 5 has no flag to set, and 42 matches no group. Each refusal logs
// one error and changes no flag.
TEST_F(PlayerSaveTest, AddSeenWeaponRefusesValuesItCannotRecord) {
    save.SetLastWeaponIndexInGroup(5);  // set in memory, never loaded
    save.AddSeenWeapon(WeaponType::Axe);
    // A valid index again, so that the second refusal can only come from the unknown kind.
    save.SetLastWeaponIndexInGroup(0);
    save.AddSeenWeapon(static_cast<WeaponType>(42));
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_EQ(save.SeenWeapons(), PlayerSave::DefaultSeenWeapons());
    // A refused call must also skip the write that AddSeenWeapon otherwise makes.
    EXPECT_FALSE(fs::exists(dir.File("player.save")));
}

TEST_F(PlayerSaveTest, RepairsValuesThatBreakTheInvariantsWithOneWarningEach) {
    // One file text with the state expected after loading it; warnings counts the whole load, not
    // one field.
    struct Case {
        const char* what;
        std::string json;
        int level, index;
        std::vector<std::vector<bool>> flags;  // per group, in the fixed order
        int warnings;
    };
    const std::vector<bool> f3(3, false);
    // Builds six groups of false flags and replaces one. The number is a position in the fixed
    // order, so flagsWith(5, ...) describes the group of type 3.
    auto flagsWith = [&](int group, std::vector<bool> list) {
        std::vector<std::vector<bool>> all(6, f3);
        all[static_cast<std::size_t>(group)] = std::move(list);
        return all;
    };
    // An index is clamped to the nearest end, so 7 becomes 2 and -1 becomes 0, while a negative
    // level becomes 0. Lists are fitted to three flags: [true] is padded to {true, false, false}
    // and a list of five keeps its first three. However many groups need repair, they share one
    // warning, so the last case gives three: level, index and groups. Leaving out the version or
    // the location costs no warning.
    const Case cases[] = {
        {"valid values", std::string(R"({"level":3,"lastWeaponIndexInGroup":1,"seenWeapons":)") + kDefaultGroups + "}",
         3, 1, flagsWith(0, f3), 0},
        {"negative level", R"({"level":-5})", 0, 0, flagsWith(0, f3), 1},
        {"index above the group", R"({"lastWeaponIndexInGroup":7})", 0, 2, flagsWith(0, f3), 1},
        {"index below the group", R"({"lastWeaponIndexInGroup":-1})", 0, 0, flagsWith(0, f3), 1},
        {"no groups", R"({"seenWeapons":[]})", 0, 0, flagsWith(0, f3), 1},
        {"missing kinds keep what is there",
         R"({"seenWeapons":[{"type":4,"list":[true,false,true]},{"type":1,"list":[false,true,false]}]})", 0, 0,
         [&] { auto a = flagsWith(4, {true, false, true}); a[1] = {false, true, false}; return a; }(), 1},
        {"lists of another length", std::string(R"({"seenWeapons":[{"type":0,"list":[true]},{"type":1,"list":[false,true,false,true,true]},)") +
         R"({"type":2,"list":[false,false,false]},{"type":5,"list":[false,false,false]},{"type":4,"list":[false,false,false]},{"type":3,"list":[]}]})",
         0, 0, [&] { auto a = flagsWith(0, {true, false, false}); a[1] = {false, true, false}; return a; }(), 1},
        {"kinds out of order",
         std::string(R"({"seenWeapons":[{"type":3,"list":[false,true,false]},{"type":1,"list":[false,false,false]},)") +
         R"({"type":2,"list":[false,false,false]},{"type":5,"list":[false,false,false]},{"type":4,"list":[false,false,false]},{"type":0,"list":[false,false,false]}]})",
         0, 0, flagsWith(5, {false, true, false}), 1},
        {"a kind with all three forged starts a new cycle",
         std::string(R"({"seenWeapons":[{"type":0,"list":[true,true,true]},{"type":1,"list":[false,false,false]},)") +
         R"({"type":2,"list":[false,false,false]},{"type":5,"list":[false,false,false]},{"type":4,"list":[false,false,false]},{"type":3,"list":[false,false,false]}]})",
         0, 0, flagsWith(0, f3), 1},
        {"unknown kinds and wrong kinds of values",
         R"({"seenWeapons":[{"type":99,"list":[true]},{"type":"axe"},7,{"type":2,"list":[1,true,"x"]}]})", 0, 0,
         flagsWith(2, {false, true, false}), 5},  // four members of the wrong kind, one repair
        {"everything at once", R"({"level":-1,"lastWeaponIndexInGroup":3,"seenWeapons":[]})", 0, 2, flagsWith(0, f3), 3},
    };
    for (const Case& c : cases) {
        WriteFile(c.json);
        PlayerSave s;
        Author(s);
        // Drops the messages of the case before, so that the counts below belong to this file
        // alone.
        log.Clear();
        // A file that needed repair still counts as loaded; false is kept for files that are
        // missing or cannot be read.
        EXPECT_TRUE(s.Load()) << c.what;
        EXPECT_EQ(s.Level(), c.level) << c.what;
        EXPECT_EQ(s.LastWeaponIndexInGroup(), c.index) << c.what;
        ASSERT_EQ(s.SeenWeapons().size(), 6u) << c.what;
        for (std::size_t i = 0; i < 6; ++i) {
            EXPECT_EQ(s.SeenWeapons()[i].Type(), PlayerSave::SEEN_WEAPONS_ORDER[i]) << c.what;
            EXPECT_EQ(s.SeenWeapons()[i].List(), c.flags[i]) << c.what << " group " << i;
        }
        // The repaired state must satisfy the save's own check, so a repair that misses an
        // invariant fails here even if the fields above match.
        EXPECT_TRUE(s.HasValidValues()) << c.what;
        EXPECT_EQ(log.Count(LogLevel::Warning), c.warnings) << c.what;
        EXPECT_EQ(log.Count(LogLevel::Error), 0) << c.what;
    }
}

TEST_F(PlayerSaveTest, ABadFileLeavesTheDefaultsAndIsReplacedByTheNextSave) {
    // The text breaks off inside seenWeapons, after a complete level of 9. That level must not be
    // taken over, since a file that cannot be parsed gives none of its values.
    WriteFile(R"({"_version":1,"level":9,"seenWeapons":[{"type":0,"li)");
    save.level = 9;
    EXPECT_FALSE(save.Load());
    // Compares the full list, so a second error for the same file would fail as well.
    EXPECT_EQ(log.Texts(LogLevel::Error),
              std::vector<std::string>{"[Save] Error, fail to load file at " + dir.File("player.save")});
    EXPECT_EQ(save.Level(), 0);
    EXPECT_EQ(save.SeenWeapons(), PlayerSave::DefaultSeenWeapons());
    save.Save();
    PlayerSave again;
    Author(again);
    EXPECT_TRUE(again.Load());
}

TEST_F(PlayerSaveTest, ATamperedFileCannotMoveTheSave) {
    tf::test::TempDir outside;
    // In a fmt format string doubled braces stand for single ones, and the lone pair takes the
    // path of the outside folder.
    WriteFile(fmt::format(R"({{"level":2,"saveConfig":{{"directoryMode":1,"directory":"{}","fileName":"x"}}}})",
                          outside.path()));
    EXPECT_TRUE(save.Load());
    EXPECT_EQ(log.Count(LogLevel::Warning, "names another save location"), 1);
    // Changes the level from the 2 in the file, so finding 3 below proves that this write reached
    // player.save.
    save.SetLevel(3);
    save.Save();
    EXPECT_TRUE(fs::is_empty(outside.path()));
    EXPECT_NE(File().find(R"("level":3)"), std::string::npos);
    // The authored location is written back, so the foreign one is gone from the file after one
    // save.
    EXPECT_NE(File().find(kConfig), std::string::npos);
}

}  // namespace
