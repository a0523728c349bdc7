// The puzzle sandbox: pictures dealt one after another, each completed one recorded in the player save
// and followed 1 s later by the next weapon's picture one puzzle level higher. Played by the bot.
#include "_Game/autoplay/PuzzleBot.h"
#include "_Game/saves/PlayerSave.h"
#include "_Game/saves/SaveMaster.h"
#include "_Game/tile_puzzle/PuzzleSandbox.h"
#include "_Game/tile_puzzle/TilePuzzleData.h"
#include "engine/app/EngineRunner.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Scene.h"
#include "tests/scenarios/PuzzleRig.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace puzzle_test;
using Game::Scripts::TilePuzzle::PuzzleSandbox;
using Game::Scripts::TilePuzzle::TilePuzzleData;
using Game::Scripts::TilePuzzle::WeaponGroup;

// Six groups of three weapons in the saved order, each with its own picture; damage names the weapon.
std::shared_ptr<TilePuzzleData> MakeData() {
    auto data = std::make_shared<TilePuzzleData>();
    for (int g = 0; g < 6; ++g) {
        WeaponGroup group;
        group.type = PlayerSave::SEEN_WEAPONS_ORDER[static_cast<std::size_t>(g)];
        for (int k = 0; k < 3; ++k) {
            auto w = MakeWeapon(MakePicture(32 + g, 32 + k));
            w->weaponType = group.type;
            w->damage = static_cast<float>(100 + g * 10 + k);
            decltype(group.list)::value_type ref;
            ref.Assign("", w);
            group.list.push_back(ref);
        }
        data->weaponsSequenceGroups.push_back(group);
    }
    return data;
}

class PuzzleSandboxScenario : public ::testing::Test {
protected:
    void SetUp() override {
        runner = std::make_unique<tf::EngineRunner>(tf::EngineConfig{.dataPath = dir.path()});
        runner->loop().RunBootHooks();
    }
    // The puzzle is dealt, shown and settled.
    bool Shown(TilePuzzle& puzzle) const {
        return puzzle.IsReady() && std::fabs(puzzle.overlayCamera->transform()->position().y) < 1e-3f;
    }

    tf::test::TempDir dir;
    tf::LogCapture log;
    std::unique_ptr<tf::EngineRunner> runner;
};

TEST_F(PuzzleSandboxScenario, ForgedPicturesAreRecordedAndTheNextComesOneLevelHigher) {
    PuzzleRig rig;
    rig.Build();
    auto data = MakeData();
    tf::GameObject* object = tf::GameObject::Create("PuzzleSandbox");
    auto* sandbox = object->AddComponent<PuzzleSandbox>();
    sandbox->tilePuzzle = rig.puzzle;
    sandbox->puzzleData.Assign("", data);
    runner->Frame();
    ASSERT_TRUE(rig.puzzle->IsReady());
    EXPECT_TRUE(rig.puzzle->IsEnabled());
    EXPECT_EQ(rig.puzzle->WeaponData()->damage, 100);  // level 0: the first weapon of group 0
    EXPECT_EQ(rig.grid().Width(), 2);

    Game::PuzzleBot* bot = Game::InstallPuzzleBot(5);
    (void)bot;
    PlayerSave* save = SaveMaster::GetSave<PlayerSave>();
    ASSERT_NE(save, nullptr);
    for (int picture = 1; picture <= 4; ++picture) {
        ASSERT_TRUE(runner->RunUntil([&] { return rig.completions.size() == static_cast<std::size_t>(picture); }, 3000));
        // The forged weapon is seen; the next one is drawn and levelled at once.
        EXPECT_TRUE(save->SeenWeapons()[static_cast<std::size_t>(picture - 1)].List()[0]) << picture;
        EXPECT_EQ(sandbox->PuzzleIndex(), picture);
        auto next = data->weaponsSequenceGroups[static_cast<std::size_t>(picture)].list[0];
        EXPECT_EQ(next->damage, static_cast<float>(picture));
        // The picture explodes; 1 s later the next is dealt one level higher and shown.
        runner->RunFor(0.9f);
        EXPECT_EQ(rig.puzzle->WeaponData(), data->weaponsSequenceGroups[static_cast<std::size_t>(picture - 1)].list[0].get());
        ASSERT_TRUE(runner->RunUntil([&] { return Shown(*rig.puzzle); }, 120));
        EXPECT_EQ(rig.puzzle->WeaponData(), next.get());
        EXPECT_EQ(rig.grid().Width(), TilesGrid::PartitionByLevel(picture).x);
        EXPECT_EQ(rig.grid().Height(), TilesGrid::PartitionByLevel(picture).y);
        runner->RunFor(0.6f);
        EXPECT_NEAR(rig.camera->transform()->position().y, 0, 1e-3);  // the show outlasts the explosion's hide
    }
    EXPECT_EQ(log.Count(tf::LogLevel::Info, "[PuzzleSandbox] forged"), 4);
    EXPECT_EQ(log.Count(tf::LogLevel::Error), 0) << log.Texts(tf::LogLevel::Error)[0];
    // Written to the player's file.
    const std::string file = tf::test::ReadFile(save->saveFileConfig().GetFilePath());
    EXPECT_NE(file.find("[true,false,false]"), std::string::npos) << file;
}

// The sandbox as shipped: its objects, the authored puzzle data, the 18 weapons and their pictures.
// Start-up reads only the pictures' sizes: a picture is decoded when it is about to be dealt and gives
// its pixels back once the next one is shown.
TEST_F(PuzzleSandboxScenario, OnlyThePictureInPlayIsDecoded) {
    tf::Scene* scene = tf::SceneManager::CreateScene("PuzzleSandbox");
    tf::SceneManager::SetActiveScene(scene);
    ASSERT_TRUE(tf::SceneLoader::Load("Scenes/PuzzleSandbox.scene.json", *scene));
    runner->Frame();
    auto* puzzle = tf::FindObjectOfType<TilePuzzle>();
    ASSERT_NE(puzzle, nullptr);
    ASSERT_TRUE(runner->RunUntil([&] { return Shown(*puzzle); }, 120));
    auto* sandbox = tf::FindObjectOfType<PuzzleSandbox>();
    ASSERT_NE(sandbox, nullptr);
    std::vector<tf::Texture2D*> pictures;
    for (const WeaponGroup& group : sandbox->puzzleData->WeaponsSequenceGroups())
        for (const auto& weapon : group.List()) pictures.push_back(weapon->Texture());
    ASSERT_EQ(pictures.size(), 18u);
    auto decoded = [&] {
        std::vector<std::string> names;
        for (tf::Texture2D* p : pictures)
            if (p->pixelsLoaded()) names.push_back(p->name());
        return names;
    };
    tf::Texture2D* first = puzzle->WeaponData()->Texture();
    EXPECT_TRUE(decoded().empty() || decoded() == std::vector<std::string>{first->name()});
    EXPECT_EQ(first->rawData().size(), 512u * 512u * 4u);  // a draw decodes it

    Game::InstallPuzzleBot();
    ASSERT_TRUE(runner->RunUntil([&] { return puzzle->WeaponData()->Texture() != first && Shown(*puzzle); }, 3000));
    tf::Texture2D* second = puzzle->WeaponData()->Texture();
    EXPECT_EQ(decoded(), std::vector<std::string>{second->name()}) << "decoded ahead, while the first exploded";
    EXPECT_FALSE(first->pixelsLoaded());
    EXPECT_EQ(first->width(), 512) << "a released picture keeps its size";
}

TEST_F(PuzzleSandboxScenario, TheShippedSandboxIsPlayableByTheBot) {
    tf::Scene* scene = tf::SceneManager::CreateScene("PuzzleSandbox");
    tf::SceneManager::SetActiveScene(scene);
    ASSERT_TRUE(tf::SceneLoader::Load("Scenes/PuzzleSandbox.scene.json", *scene));
    runner->Frame();
    auto* puzzle = tf::FindObjectOfType<TilePuzzle>();
    ASSERT_NE(puzzle, nullptr);
    ASSERT_TRUE(runner->RunUntil([&] { return Shown(*puzzle); }, 120));
    ASSERT_NE(puzzle->WeaponData(), nullptr);
    EXPECT_EQ(puzzle->WeaponData()->assetPath(), "Data/Weapons/Dagger1");
    EXPECT_EQ(puzzle->WeaponData()->Texture()->width(), 512);

    int completed = 0;
    puzzle->PuzzleCompleted.Add([&](tf::Vector3, tf::Vector3, tf::Vector3, tf::Vector3) { ++completed; });
    // What `tileforge --headless --autoplay --frames 6000` runs.
    Game::InstallPuzzleBot();
    runner->RunFrames(6000);
    EXPECT_GE(completed, 8);
    EXPECT_EQ(log.Count(tf::LogLevel::Info, "[PuzzleSandbox] forged"), completed);
    PlayerSave* save = SaveMaster::GetSave<PlayerSave>();
    for (int g = 0; g < 6; ++g) EXPECT_TRUE(save->SeenWeapons()[static_cast<std::size_t>(g)].List()[0]) << g;
    const std::string file = tf::test::ReadFile(save->saveFileConfig().GetFilePath());
    EXPECT_NE(file.find("\"seenWeapons\":[{\"type\":0,\"list\":[true,false,false]}"), std::string::npos) << file;
    EXPECT_EQ(log.Count(tf::LogLevel::Error), 0) << log.Texts(tf::LogLevel::Error)[0];
    std::printf("[ sandbox  ] %d pictures forged in 6000 frames\n", completed);
}

}  // namespace
