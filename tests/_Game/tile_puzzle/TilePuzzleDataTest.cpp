// Puzzle and weapon data: the weapon draw with the saved seen flags, levels and animation groups.
#include "MorvalenTools/save/FileConfiguration.h"
#include "_Game/saves/PlayerSave.h"
#include "_Game/tile_puzzle/TilePuzzleData.h"
#include "_Game/tile_puzzle/WeaponData.h"
#include "engine/animation/Animator.h"
#include "engine/app/EngineRunner.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Application.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

namespace {

using Game::Scripts::TilePuzzle::AnimationGroup;
using Game::Scripts::TilePuzzle::TilePuzzleData;
using Game::Scripts::TilePuzzle::WeaponData;
using Game::Scripts::TilePuzzle::WeaponGroup;
using Game::Scripts::TilePuzzle::WeaponType;
using MorvalenTools::Core::Save::DirectoryMode;
using MorvalenTools::Core::Save::FileConfiguration;

// Checks how puzzle data picks a weapon from the picture index, the level and the seen flags of a
// player save. The fixture builds six groups of three weapons in memory and codes each weapon's
// identity into its damage, so Draw can return a plain number. Tests set the level and flags,
// draw, and then look at the number, the index remembered in the save, the file written, or the
// random stream. The last test covers WeaponData by itself.
class TilePuzzleDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        runner = std::make_unique<tf::EngineRunner>(tf::EngineConfig{.dataPath = dir.path()});
        // Resolved against the data path given to the runner above, which puts the file where
        // SaveFile reads it.
        save.saveConfig = FileConfiguration{DirectoryMode::RelativeToPersistentDataPath, "", "player", "save"};
        for (int g = 0; g < 6; ++g) {
            WeaponGroup group;
            // Groups follow the saved order, so position g in the data and flag list g in the save
            // mean the same kind until a test rotates them.
            group.type = PlayerSave::SEEN_WEAPONS_ORDER[static_cast<std::size_t>(g)];
            for (int k = 0; k < 3; ++k) {
                auto w = std::make_shared<WeaponData>();
                w->weaponType = group.type;
                // Group 4, entry 2 becomes 42; the codes run from 0 to 52.
                w->damage = static_cast<float>(g * 10 + k);  // names the weapon: group, then entry
                decltype(group.list)::value_type ref;
                // The reference is handed the object itself, so the fixture needs no weapon files.
                ref.Assign("", w);
                group.list.push_back(ref);
            }
            data.weaponsSequenceGroups.push_back(group);
        }
    }
    // "group * 10 + entry" of the drawn weapon.
    int Draw(int puzzleIndex) {
        auto w = data.GetRandomWeaponData(puzzleIndex, save);
        // No weapon is coded -1, so it stands for a null result.
        return w ? static_cast<int>(w->damage) : -1;
    }
    // The index is the group's place in the save, not in the puzzle data; true marks a weapon as
    // seen.
    void SetSeen(int group, std::vector<bool> flags) { save.seenWeapons[static_cast<std::size_t>(group)].list = flags; }
    std::string SaveFile() const { return tf::test::ReadFile(dir.File("player.save")); }

    tf::test::TempDir dir;
    std::unique_ptr<tf::EngineRunner> runner;
    PlayerSave save;
    TilePuzzleData data;
};

TEST_F(TilePuzzleDataTest, PictureIndexPicksTheGroupClampedToTheList) {
    save.level = 0;
    struct Case { int index; int weapon; };
    // At level 0 the entry is the first, so the result shows the group alone: -3 is raised to
    // group 0, and 6 and 99 are lowered to group 5, giving 50.
    const Case cases[] = {{-3, 0}, {0, 0}, {1, 10}, {4, 40}, {5, 50}, {6, 50}, {99, 50}};
    for (const Case& c : cases) EXPECT_EQ(Draw(c.index), c.weapon) << "picture " << c.index;
}

TEST_F(TilePuzzleDataTest, FirstLevelAlwaysDealsEachGroupsFirstWeaponWithoutRandomness) {
    save.level = 0;
    // A leftover index that the first draw must overwrite with 0.
    save.lastWeaponIndexInGroup = 2;
    tf::Random::InitState(9);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(Draw(i), i * 10);
        EXPECT_EQ(save.LastWeaponIndexInGroup(), 0);
    }
    // Had any of the six draws used the generator, this number would differ from the first one
    // after reseeding.
    const std::uint32_t next = tf::Random::stream().NextUInt();
    tf::Random::InitState(9);
    EXPECT_EQ(tf::Random::stream().NextUInt(), next);
}

TEST_F(TilePuzzleDataTest, LaterLevelsDrawOnlyUnseenWeaponsFromTheSavedGroupAtThatPosition) {
    save.level = 3;
    // Only entry 1 is unseen, so group 2 can give nothing but 2 * 10 + 1 = 21.
    SetSeen(2, {true, false, true});
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(Draw(2), 21);
        EXPECT_EQ(save.LastWeaponIndexInGroup(), 1);
    }
    SetSeen(4, {false, true, false});
    std::set<int> drawn;
    // Sixty draws leave ample room for both unseen entries, 40 and 42, to appear, while 41 must
    // stay out.
    for (int i = 0; i < 60; ++i) drawn.insert(Draw(4));
    EXPECT_EQ(drawn, (std::set<int>{40, 42}));
    // All unseen: every weapon comes up, in the order the seeded stream gives.
    std::vector<int> first, second;
    tf::Random::InitState(4);
    for (int i = 0; i < 30; ++i) first.push_back(Draw(0));
    tf::Random::InitState(4);
    for (int i = 0; i < 30; ++i) second.push_back(Draw(0));
    EXPECT_EQ(first, second);
    EXPECT_EQ(std::set<int>(first.begin(), first.end()), (std::set<int>{0, 1, 2}));
}

TEST_F(TilePuzzleDataTest, TheSameWeaponIsNeverDealtTwiceInARowWhileAnotherIsUnseen) {
    save.level = 4;
    // A table of seeds: a repeated group (pictures past the list) and a fresh cycle never repeat.
    for (std::uint32_t seed : {1u, 2u, 3u, 17u, 99u, 12345u}) {
        tf::Random::InitState(seed);
        // The last dealt weapon outlives a draw and would carry over from the previous seed, so it
        // is cleared along with the local record.
        TilePuzzleData::ForgetLastDealt();
        int previous = -1;
        for (int i = 0; i < 12; ++i) {
            // Indices 5 and 9 alternate but both clamp to group 5, so the rule has to follow the
            // weapon and not the picture index.
            const int w = Draw(i % 2 ? 5 : 9);  // both serve the last group
            EXPECT_NE(w, previous) << "seed " << seed << ", draw " << i;
            previous = w;
        }
    }
    // Only one unseen: it is dealt even if it was the last.
    SetSeen(2, {true, false, true});
    EXPECT_EQ(Draw(2), 21);
    EXPECT_EQ(Draw(2), 21);
}

TEST_F(TilePuzzleDataTest, LevelsMayListTheKindsInAnyOrder) {
    save.level = 2;
    // Rotating left by two gives the group order 2, 3, 4, 5, 0, 1.
    std::rotate(data.weaponsSequenceGroups.begin(), data.weaponsSequenceGroups.begin() + 2,
                data.weaponsSequenceGroups.end());
    // Position 0 now holds the axes (group 2 of the saves): their flags are read, not the daggers'.
    SetSeen(2, {true, true, false});
    SetSeen(0, {false, false, true});
    // The axes' flags leave only entry 2, hence 22. The daggers' flags would have left entries 0
    // and 1, giving 20 or 21.
    EXPECT_EQ(Draw(0), 22);
}

TEST_F(TilePuzzleDataTest, EveryDrawWritesThePlayerSave) {
    save.level = 0;
    Draw(0);
    EXPECT_NE(SaveFile().find("\"lastWeaponIndexInGroup\":0"), std::string::npos) << SaveFile();
    // With the file gone, its return proves that a draw writes even when the chosen index has not
    // changed.
    std::filesystem::remove(dir.File("player.save"));
    Draw(0);  // the same choice again
    EXPECT_TRUE(std::filesystem::exists(dir.File("player.save")));
    save.level = 5;
    SetSeen(1, {true, true, false});
    Draw(1);
    // Entry 2 is the only unseen one in group 1, so the index in the file is certain despite the
    // random draw.
    EXPECT_NE(SaveFile().find("\"lastWeaponIndexInGroup\":2"), std::string::npos) << SaveFile();
}

TEST_F(TilePuzzleDataTest, BadContentIsReportedAndGivesNoOrTheFirstWeapon) {
    tf::LogCapture log;
    save.level = 2;
    SetSeen(0, {true, true, false});
    // The one unseen entry is number 2, which this removes; the draw then falls back to the first
    // weapon and stores index 0.
    data.weaponsSequenceGroups[0].list.resize(2);  // fewer weapons than seen flags
    EXPECT_EQ(Draw(0), 0);
    EXPECT_EQ(save.LastWeaponIndexInGroup(), 0);
    EXPECT_EQ(log.Count(tf::LogLevel::Error, "has 2 weapons"), 1);

    TilePuzzleData empty;
    // With no groups there is nothing to fall back to, so the result is null and one error is
    // logged.
    EXPECT_EQ(empty.GetRandomWeaponData(0, save), nullptr);
    EXPECT_EQ(log.Count(tf::LogLevel::Error, "has no weapon groups"), 1);
}

TEST(WeaponData, LevelSetsDamageAndTheGroupNamesTheAnimatorParameter) {
    WeaponData w;
    w.SetLevel(7);
    EXPECT_EQ(w.Damage(), 7.f);
    // The group has not been set yet, so this also fixes OneHanded as the default.
    EXPECT_EQ(w.AnimationGroupHashName(), tf::Animator::StringToHash("OneHanded"));
    w.animationGroup = AnimationGroup::TwoHanded;
    EXPECT_EQ(w.AnimationGroupHashName(), tf::Animator::StringToHash("TwoHanded"));
    EXPECT_NE(tf::Animator::StringToHash("TwoHanded"), tf::Animator::StringToHash("OneHanded"));
    // The identifier is the CRC-32 of the name.
    EXPECT_EQ(static_cast<std::uint32_t>(tf::Animator::StringToHash("The quick brown fox jumps over the lazy dog")),
              0x414FA339u);
    EXPECT_EQ(tf::Animator::StringToHash(""), 0);
}

}  // namespace
