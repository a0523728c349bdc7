// The authored puzzle content: 18 weapons over their pictures, and puzzle data whose groups follow the
// saved seen-flag order with three weapons each.
#include "_Game/saves/PlayerSave.h"
#include "_Game/tile_puzzle/TilePuzzleData.h"
#include "_Game/tile_puzzle/WeaponData.h"
#include "engine/app/EngineRunner.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/render/Texture2D.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using Game::Scripts::TilePuzzle::AnimationGroup;
using Game::Scripts::TilePuzzle::TilePuzzleData;
using Game::Scripts::TilePuzzle::WeaponData;
using Game::Scripts::TilePuzzle::WeaponType;

// Checks the authored weapons and puzzle data by loading them through the asset database, then
// uses a small handwritten content folder to pin down when assets are read and when missing ones
// are reported. The table of kinds drives the weapon test: its names build both the data and the
// picture paths, and its other columns are the expected values. The sandbox test compares its
// groups with the order kept by the player save.
struct Kind {
    const char* name;
    WeaponType type;
    AnimationGroup group;
};
// Six kinds with three weapons each make the eighteen. A name here is part of a file name, so
// changing one means renaming its assets too.
constexpr Kind kKinds[] = {
    {"Dagger", WeaponType::Dagger, AnimationGroup::OneHanded},   {"Sword", WeaponType::Sword, AnimationGroup::OneHanded},
    {"Axe", WeaponType::Axe, AnimationGroup::OneHanded},         {"Spear", WeaponType::Spear, AnimationGroup::TwoHanded},
    {"Hammer", WeaponType::Hammer, AnimationGroup::TwoHanded},   {"GreatSword", WeaponType::GreatSword, AnimationGroup::TwoHanded},
};

TEST(PuzzleContent, EighteenWeaponsOverTheirPictures) {
    tf::EngineRunner runner;
    for (const Kind& kind : kKinds) {
        for (int i = 1; i <= 3; ++i) {
            // Kind Dagger with i = 2 gives Data/Weapons/Dagger2 and, below, Art/Weapons/Dagger2;
            // asset paths carry no extension.
            const std::string path = fmt::format("Data/Weapons/{}{}", kind.name, i);
            auto weapon = tf::AssetDatabase::Load<WeaponData>(path);
            ASSERT_NE(weapon, nullptr) << path;
            EXPECT_EQ(weapon->weaponType, kind.type) << path;
            EXPECT_EQ(weapon->animationGroup, kind.group) << path;
            EXPECT_GT(weapon->damage, 0) << path;
            const std::string picture = fmt::format("Art/Weapons/{}{}", kind.name, i);
            EXPECT_EQ(weapon->texture.path(), picture);
            // Looks on disk in the source content rather than through the database, so the
            // extension has to be added here.
            const auto file = std::filesystem::path(tf::test::SourceContentDir()) / (picture + ".png");
            ASSERT_TRUE(std::filesystem::exists(file)) << file;
            // The weapon reads it once and keeps it.
            ASSERT_NE(weapon->Texture(), nullptr) << path;
            EXPECT_EQ(weapon->Texture()->width(), 512);
            EXPECT_EQ(weapon->Texture()->height(), 512);
            EXPECT_EQ(weapon->TextureAsset(), weapon->TextureAsset());
        }
    }
}

TEST(PuzzleContent, SandboxDataListsTheGroupsInTheSavedOrder) {
    tf::EngineRunner runner;
    auto data = tf::AssetDatabase::Load<TilePuzzleData>("Data/Puzzle/Sandbox");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->StartLevel(), 0);
    EXPECT_GT(data->Width(), 0);
    EXPECT_GT(data->Height(), 0);
    // Stops on a mismatch, because the loop below indexes the data's groups by positions in the
    // saved order.
    ASSERT_EQ(data->WeaponsSequenceGroups().size(), PlayerSave::SEEN_WEAPONS_ORDER.size());
    for (std::size_t g = 0; g < PlayerSave::SEEN_WEAPONS_ORDER.size(); ++g) {
        const auto& group = data->WeaponsSequenceGroups()[g];
        EXPECT_EQ(group.Type(), PlayerSave::SEEN_WEAPONS_ORDER[g]) << "group " << g;
        ASSERT_EQ(group.List().size(), 3u) << "group " << g;
        // Every entry must load and be of its group's kind, so a sword listed among the axes fails
        // with its path.
        for (const auto& weapon : group.List()) {
            ASSERT_TRUE(weapon) << weapon.path();
            EXPECT_EQ(weapon->weaponType, group.Type()) << weapon.path();
        }
    }
}

// A level's data names every weapon it may deal: each is read when dealt, not with the data (a browser
// fetches later pictures after the start), while a weapon path naming no file is reported at once.
TEST(PuzzleContent, WeaponsAreReadWhenDealtAndAMissingOneIsReportedWithTheData) {
    tf::test::TempDir dir;
    const std::filesystem::path root(dir.path());
    std::filesystem::create_directories(root / "Data/Puzzle");
    std::filesystem::create_directories(root / "Data/Weapons");
    // The stream is a temporary, so the file is flushed and closed by the end of the statement,
    // before the engine reads it.
    auto write = [&](const char* file, const char* text) { std::ofstream(root / file) << text; };
    // The weapon itself exists but its picture does not, which makes the moment the picture is
    // read visible as an error.
    write("Data/Weapons/Later.json", R"({"$type": "WeaponData", "texture": "Art/Weapons/NotHereYet", "damage": 2})");
    // The list holds one entry that resolves and one that does not, so the two cases can be told
    // apart in the log.
    write("Data/Puzzle/Level.json", R"({"$type": "TilePuzzleData", "startLevel": 0, "width": 1, "height": 1,
        "weaponsSequenceGroups": [{"type": 0, "list": ["Data/Weapons/Later", "Data/Weapons/Misspelt"]}]})");
    // Capturing starts before the engine does, so the totals below include errors from startup.
    tf::LogCapture log;
    tf::EngineRunner runner(tf::EngineConfig{.contentPath = dir.path()});
    auto data = tf::AssetDatabase::Load<TilePuzzleData>("Data/Puzzle/Level");
    ASSERT_NE(data, nullptr);
    // A total of one means the missing picture has not been looked for yet; only the misspelt
    // weapon has been reported.
    EXPECT_EQ(log.Count(tf::LogLevel::Error), 1);
    // The message locates the entry by counting from zero: first group, second weapon.
    EXPECT_EQ(log.Count(tf::LogLevel::Error, "weaponsSequenceGroups[0].list[1]: no asset 'Data/Weapons/Misspelt'"), 1);

    PlayerSave save;
    auto dealt = data->GetRandomWeaponData(0, save);  // a fresh save deals the first of the group
    ASSERT_NE(dealt, nullptr);
    // Damage 2 identifies the dealt weapon as Later.
    EXPECT_EQ(dealt->damage, 2);
    EXPECT_EQ(log.Count(tf::LogLevel::Error, "Art/Weapons/NotHereYet"), 1) << "the weapon's own picture is read only now";
}

}  // namespace
