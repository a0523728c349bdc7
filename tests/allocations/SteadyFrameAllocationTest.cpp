// A steady frame allocates nothing: the puzzle sandbox, as the game starts it, played by the bot for 600
// frames, with every heap allocation of the program counted. This program replaces the global operator
// new and delete with counting versions, so it is a program of its own.
#include "_Game/Menus/MenuCurrencyInfo.h"
#include "_Game/Menus/UiFxMenu.h"
#include "_Game/autoplay/PuzzleBot.h"
#include "engine/app/EngineRunner.h"
#include "engine/assets/FileSceneSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedTouches.h"
#include "engine/object/BehaviourRunner.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderTexture.h"

#include <fmt/format.h>
#include "tests/alloc_support/CountingAllocator.h"
#include "tests/scenarios/EndMenusRig.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

namespace {

// Counts the allocations of one frame.
long long CountedFrame(tf::EngineRunner& runner) {
    if (const char* from = std::getenv("TF_ALLOC_TRACE"))
        tf::test::SetAllocationTracing(tf::Time::frameCount() + 1 >= std::atoi(from));
    tf::test::StartCountingAllocations();
    runner.Frame();
    return tf::test::StopCountingAllocations();
}

// Set TF_ALLOC_TRACE=<frame> to print the call stack of every allocation from that frame on.
void PrintTraces() {
    if (std::getenv("TF_ALLOC_TRACE")) tf::test::PrintAllocationTraces();
}

// Every phase of the engine's frame at work: touches, fixed steps, Update and LateUpdate, routines in
// every kind of wait, cameras (one rendering into a texture) with opaque and transparent objects, and
// the end of the frame. Nothing is created or destroyed, so nothing may be allocated.
class Busy final : public tf::Behaviour {
public:
    int updates = 0, resumed = 0;
    void Start() override {
        StartCoroutine(Waits());
        StartCoroutine(Conditions());
    }
    void Update() override { ++updates; }
    void LateUpdate() override { transform()->SetPosition(tf::Vector3(0, 0, static_cast<float>(updates % 7))); }

private:
    tf::Routine Waits() {
        for (;;) {
            co_await tf::Wait::NextFrame();
            co_await tf::Wait::EndOfFrame();
            co_await tf::Wait::FixedStep();
            co_await tf::Wait::Seconds(0.05f);
            co_await tf::Wait::RealSeconds(0.02f);
            ++resumed;
        }
    }
    tf::Routine Conditions() {
        for (;;) {
            co_await tf::Wait::Until([this] { return updates % 3 == 0; });
            co_await tf::Wait::While([this] { return updates % 5 != 0; });
            ++resumed;
        }
    }
};

TEST(SteadyFrame, EveryPhaseOfTheEngineFrameAllocatesNothing) {
    tf::Log::SetConsoleEnabled(false);
    tf::EngineRunner runner;
    tf::RenderModule::StartHeadless();
    auto texture = std::make_shared<tf::RenderTexture>(64, 64);
    for (int i = 0; i < 3; ++i) {
        auto* cam = tf::GameObject::Create("Camera")->AddComponent<tf::Camera>();
        cam->SetDepth(static_cast<float>(2 - i));
        if (i == 2) cam->SetTargetTexture(texture);
    }
    auto opaque = tf::Material::Create("Toon");
    auto glass = tf::Material::Create("UnlitTransparent");
    for (int i = 0; i < 40; ++i) {
        tf::GameObject* g = tf::CreatePrimitive(tf::PrimitiveType::Cube, "Cube");
        g->transform()->SetPosition(tf::Vector3(static_cast<float>(i % 8) - 4, static_cast<float>(i / 8) - 2, 10));
        g->GetComponent<tf::MeshRenderer>()->SetSharedMaterial(i % 2 ? opaque : glass);
    }
    Busy* busy = tf::GameObject::Create("Busy")->AddComponent<Busy>();
    auto* touches = tf::Input::SetSource(std::make_unique<tf::ScriptedTouches>());
    for (int k = 0; k < 10; ++k) touches->At(20 + 60 * k).Drag(0, {100, 100}, {400, 900}, 30);
    runner.RunFrames(90);  // lists and pools reach their working size

    std::string report;
    for (int i = 0; i < 600; ++i)
        if (long long n = CountedFrame(runner)) report += fmt::format(" {}:{}", tf::Time::frameCount(), n);
    PrintTraces();
    EXPECT_GT(busy->resumed, 100) << "the routines did not run: nothing was measured";
    EXPECT_EQ(report, "") << "frames that allocated (frame:count)";
}

// The puzzle sandbox as the game starts it, played by the bot for 600 frames. Frames where something
// happens (a picture finished: the save written, the next deal scheduled; a picture dealt or cleared:
// objects built or destroyed) are told by behaviours or routines coming or going and are not steady;
// every other frame
// allocates nothing of its own. Two known remainders are allowed, up to kRemainder a frame:
// - PhysicsWorld::Step builds its lists of bodies afresh in every fixed step while bodies move (the
//   tiles of a finished picture fly apart); the physics module's rewrite removes them;
// - the bot (the test's player, not the game) plans each drag into fresh vectors.
constexpr long long kRemainder = 32;

TEST(SteadyFrame, TheSandboxPlayedByTheBotAllocatesOnlyItsKnownRemainder) {
    tf::Log::SetConsoleEnabled(false);
    tf::EngineRunner runner;
    tf::RenderModule::StartHeadless();  // the render phase runs too, on the null device
    runner.loop().RunBootHooks();
    ASSERT_TRUE(tf::FileSceneSource::LoadStartScene("PuzzleSandbox"));
    Game::PuzzleBot* bot = Game::InstallPuzzleBot(1);
    tf::test::SetAllocationTracing(false);  // loads what tracing needs before anything is counted
    runner.RunFrames(120);  // the scene is built, the first picture dealt, the pools filled

    const int dragsBefore = bot->dragsPlayed();
    int contentFrames = 0, quietFrames = 0;
    std::string over;
    for (int i = 0; i < 600; ++i) {
        const std::size_t live = tf::BehaviourRunner::liveCount();
        const int routines = tf::Routines::RunningCount();
        const long long n = CountedFrame(runner);
        if (tf::BehaviourRunner::liveCount() != live || tf::Routines::RunningCount() != routines) {
            ++contentFrames;
            continue;
        }
        quietFrames += n == 0;
        if (n > kRemainder) over += fmt::format(" {}:{}", tf::Time::frameCount(), n);
    }
    PrintTraces();
    EXPECT_GT(bot->dragsPlayed() - dragsBefore, 10) << "the bot did not drag: nothing was measured";
    EXPECT_GE(contentFrames, 2) << "no picture was finished and dealt again";
    EXPECT_EQ(over, "") << "frames past the known remainder (frame:count)";
    // Most frames have neither remainder: the engine's own frame is allocation-free.
    EXPECT_GT(quietFrames, 300);
}

}  // namespace

namespace {

// The UI gallery, every widget on one canvas, idle and then with a finger held on its button: laid out,
// hit-tested and drawn every frame without a single allocation.
TEST(SteadyFrame, TheUiGalleryAllocatesNothing) {
    tf::EngineRunner runner(tf::EngineConfig{.screenWidth = 540, .screenHeight = 960});
    tf::RenderModule::StartHeadless();
    ASSERT_TRUE(tf::FileSceneSource::LoadStartScene("UiGallery"));
    auto* touches = tf::Input::SetSource(std::make_unique<tf::ScriptedTouches>());
    runner.RunFrames(30);
    touches->Now().After(5).Down(0, {300, 300});
    runner.RunFrames(10);  // the held finger's pointer state exists
    std::string report;
    for (int i = 0; i < 60; ++i)
        if (long long n = CountedFrame(runner)) report += fmt::format(" {}:{}", tf::Time::frameCount(), n);
    PrintTraces();
    EXPECT_EQ(report, "") << "frames that allocated (frame:count)";
}

}  // namespace

namespace {

// Reward bursts in flight on the effects menu, with the currency counter counting up beside them: the
// particles move, their triangles are rebuilt and re-batched every frame, all in memory kept from the
// first frames.
TEST(SteadyFrame, RewardBurstsInFlightAllocateNothing) {
    end_menus_test::EndMenusRig rig;
    tf::RenderModule::StartHeadless();
    rig.Build();
    auto* fx = Menus::UiFxMenu::Instance();
    auto* coins = Menus::MenuCurrencyInfo::Instance();
    ASSERT_TRUE(fx && coins);
    fx->ShowImmediately(nullptr, false);
    coins->ShowImmediately(nullptr, false);
    // Once through the same count-up first: its text meets each glyph and kerning pair once.
    coins->SetInstantly(100);
    coins->Refresh(480);
    rig.runner.RunFrames(40);
    coins->SetInstantly(100);
    const tf::Vector3 hero = rig.camera->ViewportToWorldPoint({0.5f, 0.2f, 8});
    fx->PlayPuzzleFinishFx(hero, {270, 900, 0}, {270, 600, 0}, {120, 750, 0}, {420, 750, 0});
    coins->Refresh(480);
    rig.runner.RunFrames(3);  // the bursts' first frames set up their UI nodes
    std::string report;
    for (int i = 0; i < 24; ++i)  // before the first spark lands
        if (long long n = CountedFrame(rig.runner)) report += fmt::format(" {}:{}", tf::Time::frameCount(), n);
    PrintTraces();
    EXPECT_EQ(report, "") << "frames that allocated (frame:count)";
    EXPECT_GT(coins->Value(), 100);
    EXPECT_LT(coins->Value(), 480);
}

}  // namespace
