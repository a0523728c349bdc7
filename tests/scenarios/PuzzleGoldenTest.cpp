// The puzzle as a player sees it, rendered offscreen after a fixed scripted sequence and compared with
// tests/golden/puzzle_*.png. TF_UPDATE_GOLDEN=1 rewrites the pictures.
#include "tests/render_support/GoldenImage.h"
#include "tests/render_support/OffscreenRender.h"
#include "engine/app/EngineRunner.h"
#include "engine/assets/SceneLoader.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Bitmap.h"
#include "engine/render/GLES3Device.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderPipeline.h"
#include "engine/scene/Scene.h"
#include "tests/scenarios/PuzzleRig.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

using namespace puzzle_test;

class PuzzleGolden : public ::testing::Test {
protected:
    PuzzleGolden() : runner(tf::EngineConfig{.screenWidth = 540, .screenHeight = 960}) {}
    void SetUp() override { ASSERT_TRUE(gl.ok()) << "no offscreen GL context"; }
    tf::Bitmap Capture() { return gl.Frame(); }

    tf::EngineRunner runner;
    tf::test::OffscreenRender gl{runner, 540, 960};
};

// The sandbox's look: a plain background camera with the puzzle camera stacked over it, a real
// weapon picture, and the fusion sparks of the sandbox (seeded, so every run draws the same).
void SandboxLook(PuzzleRig& rig) {
    tf::GameObject* background = tf::GameObject::Create("BackgroundCamera");
    auto* base = background->AddComponent<tf::Camera>();
    base->SetBackgroundColor(tf::Color(0.16f, 0.18f, 0.24f));
    base->SetCullingMask(0);
    base->SetDepth(-1);
    rig.camera->SetRenderType(tf::CameraRenderType::Overlay);
    rig.camera->SetClearFlags(tf::CameraClearFlags::Depth);
    base->cameraStack().emplace_back(rig.camera);

    tf::GameObject* sparksObject = tf::GameObject::Create("Sparks");
    sparksObject->transform()->SetParent(rig.fusion->transform(), false);
    auto* sparks = sparksObject->AddComponent<tf::ParticleSystem>();
    sparks->playOnAwake = false;
    sparks->looping = false;
    sparks->rateOverTime = 0;
    sparks->simulationSpace = tf::ParticleSystemSimulationSpace::World;
    sparks->useUnscaledTime = true;
    sparks->startLifetime = {0.25f, 0.55f};
    sparks->startSpeed = {1.5f, 4.f};
    sparks->startSize = {0.1f, 0.22f};
    sparks->startColor = {tf::Color(1, 0.85f, 0.35f), tf::Color(1, 1, 0.85f)};
    sparks->shapeType = tf::ParticleSystemShapeType::Box;
    sparks->shapeBoxSize = {0.7f, 0.02f, 0};
    sparks->randomizeDirection = true;
    sparks->useAutoRandomSeed = false;
    sparks->randomSeed = 7;
    tf::FeedbackEffect burst;
    burst.particles = sparks;
    burst.count = 36;
    rig.fusion->effects = {burst};

    auto picture = tf::Texture2D::LoadFromFile(tf::AssetDatabase::ContentRoot() + "/Art/Weapons/Sword1.png");
    ASSERT_NE(picture, nullptr);
    rig.weapon = MakeWeapon(picture);
}

TEST_F(PuzzleGolden, MidDragWithALiftedBlockAndHoppingRows) {
    PuzzleRig rig;
    rig.Build();
    SandboxLook(rig);
    tf::Random::InitState(11);
    rig.Deal(4);  // 5 x 5
    // Row 1 dragged two rows down and held there: the block is lifted, the rows it passed hop behind it.
    const tf::Vector2 from = rig.ScreenOfCell({2, 1});
    const float row = rig.grid().TileSize().y * rig.PixelsPerUnit();
    rig.touches->Now().Down(0, from);
    rig.touches->After(1).Move(0, from + tf::Vector2(0, -10));
    for (int i = 1; i <= 6; ++i) rig.touches->After(1).Move(0, from + tf::Vector2(10.f * i, -row * 2.2f * i / 6.f));
    runner.RunFrames(10);
    EXPECT_TRUE(tf::test::MatchesGolden("puzzle_mid_drag", Capture()));
}

// The sandbox as a player meets it: the first picture (Dagger1, level 0) slides in, the top row is
// dragged down one row, and the new join fuses.
TEST_F(PuzzleGolden, TheSandboxAfterTheFirstJoin) {
    runner.loop().RunBootHooks();  // the saves
    auto* touches = tf::Input::SetSource(std::make_unique<tf::ScriptedTouches>());
    tf::Scene* scene = tf::SceneManager::CreateScene("PuzzleSandbox");
    tf::SceneManager::SetActiveScene(scene);
    ASSERT_TRUE(tf::SceneLoader::Load("Scenes/PuzzleSandbox.scene.json", *scene));
    for (auto* ps : tf::FindObjectsOfType<tf::ParticleSystem>()) {  // the same sparks on every run
        ps->useAutoRandomSeed = false;
        ps->randomSeed = 7;
    }
    runner.RunFor(0.7f);
    auto* puzzle = tf::FindObjectOfType<TilePuzzle>();
    ASSERT_NE(puzzle, nullptr);
    ASSERT_TRUE(puzzle->IsReady());
    int joins = 0;
    puzzle->ConnectionValidated.Add([&](tf::Vector3, DragMode) { ++joins; });
    const tf::Vector3 a = puzzle->LocalToScreenPoint(puzzle->Grid().GetTargetPosition(0, 0));
    const tf::Vector3 b = puzzle->LocalToScreenPoint(puzzle->Grid().GetTargetPosition(0, 1));
    touches->Now().Down(0, {a.x, a.y});
    touches->After(1).Move(0, {a.x, a.y - 10});
    for (int i = 1; i <= 6; ++i) touches->After(1).Move(0, {a.x, a.y + (b.y - a.y) * static_cast<float>(i) / 6});
    touches->After(1).Up(0);
    runner.RunFrames(9);
    ASSERT_EQ(joins, 1);
    runner.RunFrames(6);  // the rows settle with their elastic overshoot; the sparks fly
    EXPECT_TRUE(tf::test::MatchesGolden("puzzle_sandbox", Capture()));
}

}  // namespace
