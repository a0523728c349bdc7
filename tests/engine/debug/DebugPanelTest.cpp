// The debug panel headless: registration, what a finger on it does, and the gesture that opens it.
#include "engine/app/EngineRunner.h"
#include "engine/debug/DebugPanel.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedTouches.h"
#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderPipeline.h"

#include <gtest/gtest.h>
#include <imgui.h>

namespace {

using tf::DebugControl;
using tf::DebugPanel;
using tf::Vector2;

// Builds a headless engine with the panel attached and a scripted touch source, so a test drives
// the panel just by queueing fingers and running frames. The raw pointers are shortcuts to objects
// that other parts hold.
class DebugPanelTest : public ::testing::Test {
protected:
    // Members are initialised before this body runs, so the runner's loop already exists when the
    // panel attaches to it.
    DebugPanelTest() {
        tf::RenderModule::StartHeadless();
        panel = &DebugPanel::Attach(runner.loop());
        // The unique_ptr hands the source to Input; what comes back is a plain pointer for adding
        // touches, not something to delete.
        touches = tf::Input::SetSource(std::make_unique<tf::ScriptedTouches>());
    }
    // Count of controls in a section, 0 when the section is gone.
    int Count(std::string_view section) const {
        const auto* s = panel->FindSection(section);
        return s ? static_cast<int>(s->controls.size()) : 0;
    }

    tf::EngineRunner runner;
    DebugPanel* panel = nullptr;
    tf::ScriptedTouches* touches = nullptr;
};

TEST_F(DebugPanelTest, EveryKindOfControlIsOneLineAndGoesByTokenOrOwner) {
    float speed = 1;
    bool god = false;
    tf::Color tint = tf::Color::white();
    tf::Vector3 offset{0};
    int presses = 0;
    // The addresses are the owner keys, not the values: both ints hold 0, yet removing one owner
    // leaves the other's controls in place.
    const int owner = 0, other = 0;
    const tf::DebugToken counter = tf::Debug::AddCounter("Combat", "Hits", [] { return 3.0; }, &owner);
    tf::Debug::AddSlider("Combat", "Speed", &speed, 0, 3, &owner);
    tf::Debug::AddToggle("Combat", "God mode", &god, &owner);
    tf::Debug::AddColor("Combat", "Tint", &tint, &other);
    tf::Debug::AddVector("Camera", "Offset", &offset, &owner);
    tf::Debug::AddButton("Camera", "Shake", [&] { ++presses; }, &other);

    EXPECT_EQ(Count("Combat"), 4);
    EXPECT_EQ(Count("Camera"), 2);
    // A reference into the live section, so it is read before the removals below change the list.
    // Controls keep registration order: the counter came first, the colour fourth.
    const auto& kinds = panel->FindSection("Combat")->controls;
    EXPECT_EQ(kinds[0].kind, DebugControl::Counter);
    EXPECT_EQ(kinds[3].kind, DebugControl::Color);

    EXPECT_TRUE(panel->Press("Camera", "Shake"));
    // Pressing a toggle flips the bool it was registered with, while pressing a button calls its
    // function. A label that is not in the section gives false.
    EXPECT_TRUE(panel->Press("Combat", "God mode"));
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(god);
    EXPECT_FALSE(panel->Press("Camera", "Zoom"));

    // A token works once: the first removal takes Combat from 4 controls to 3, the second finds
    // nothing and returns false.
    EXPECT_TRUE(panel->Remove(counter));
    EXPECT_FALSE(panel->Remove(counter));
    EXPECT_EQ(Count("Combat"), 3);
    EXPECT_EQ(panel->RemoveOwner(&owner), 3);  // speed, god mode, offset: "Camera" keeps its button
    EXPECT_EQ(Count("Combat"), 1);
    EXPECT_EQ(Count("Camera"), 1);
    // The static call reaches the same panel. It takes Tint and Shake, the last control of each
    // section, and an emptied section disappears, so FindSection returns null.
    tf::Debug::RemoveOwner(&other);
    EXPECT_EQ(panel->FindSection("Combat"), nullptr);
    EXPECT_EQ(panel->FindSection("Camera"), nullptr);

    // The built-in sections are the panel's own and stay.
    EXPECT_NE(panel->FindSection("Frame"), nullptr);
    EXPECT_NE(panel->FindSection("Render"), nullptr);
    EXPECT_NE(panel->FindSection("Inspector"), nullptr);
}

// A plain TEST, because the fixture would attach a panel. Token 0 means that nothing was
// registered, and removing a token without a panel has to be harmless too.
TEST(DebugPanelAbsent, RegistrationWithoutAPanelDoesNothing) {
    tf::EngineRunner runner;
    bool flag = false;
    EXPECT_EQ(DebugPanel::Instance(), nullptr);
    EXPECT_EQ(tf::Debug::AddToggle("Combat", "God mode", &flag), 0u);
    tf::Debug::Remove(1);
    runner.RunFrames(2);
}

TEST_F(DebugPanelTest, ATapOnAButtonPressesItAndNeverCountsForTheGame) {
    int presses = 0;
    const tf::DebugToken shake = panel->AddButton("Frame", "Shake", [&] { ++presses; });
    panel->SetOpen(true);
    // The panel gets two open frames before it is asked where the button is. The answer is
    // optional, so it is asserted before the touches dereference it.
    runner.RunFrames(2);
    const auto at = panel->ControlCenter(shake);
    ASSERT_TRUE(at.has_value());

    // Down and up go into separate frames, so the claim on the finger can be checked both while it
    // is held and as it lifts.
    touches->Now().Down(0, *at);
    runner.Frame();
    EXPECT_TRUE(tf::Input::IsPointerOverUI(0));
    touches->Now().Up(0, *at);
    runner.Frame();
    EXPECT_TRUE(tf::Input::IsPointerOverUI(0));  // the lifting frame still belongs to the panel
    runner.Frame();
    // Exactly one press after the down, the lift and one more frame: a held or released finger
    // must not repeat it.
    EXPECT_EQ(presses, 1);

    // A finger far from the panel (the top of the screen) is the game's, and presses nothing.
    const Vector2 game(static_cast<float>(tf::Screen::width()) / 2, static_cast<float>(tf::Screen::height()) - 20);
    touches->Now().Down(1, game);
    runner.Frame();
    EXPECT_FALSE(tf::Input::IsPointerOverUI(1));
    // Dragged onto the panel it stays the game's finger for the panel: no press.
    touches->Now().Move(1, *at);
    runner.Frame();
    touches->Now().Up(1, *at);
    runner.RunFrames(2);
    EXPECT_EQ(presses, 1);

    // The game's own UI answers beside the panel: either one claims a finger.
    tf::Input::SetUIHitTest([](int finger) { return finger == 3; });
    touches->Now().Down(2, *at).Down(3, game);
    runner.Frame();
    EXPECT_TRUE(tf::Input::IsPointerOverUI(2));
    EXPECT_TRUE(tf::Input::IsPointerOverUI(3));
    touches->Now().Up(2).Up(3);
    runner.RunFrames(2);

    panel->SetOpen(false);
    // The same point that the open panel claimed above, so the closed state alone makes the
    // difference.
    touches->Now().Down(2, *at);
    runner.Frame();
    EXPECT_FALSE(tf::Input::IsPointerOverUI(2)) << "a closed panel takes no touches";
    EXPECT_FALSE(tf::Input::IsPointerOverUI(0));
}

TEST_F(DebugPanelTest, AThreeFingerTapOpensAndClosesAndItsFingersNeverReachTheGame) {
    const Vector2 a(100, 300), b(200, 300), c(300, 300);
    touches->Now().Down(0, a).Down(1, b);
    // The third finger lands one frame after the first two and still completes the gesture. Finger
    // 0 is then claimed as well, although it was down before the panel opened.
    touches->After(1).Down(2, c);
    runner.RunFrames(2);
    EXPECT_TRUE(panel->IsOpen());
    EXPECT_TRUE(tf::Input::IsPointerOverUI(0));
    EXPECT_TRUE(tf::Input::IsPointerOverUI(2));
    touches->Now().Up(0).Up(1).Up(2);
    runner.RunFrames(2);
    // The panel opened while the fingers were still down, so lifting them must not toggle it back.
    EXPECT_TRUE(panel->IsOpen());
    EXPECT_FALSE(tf::Input::IsPointerOverUI(0));

    // Two fingers are not the gesture.
    touches->Now().Down(0, a).Down(1, b);
    touches->After(2).Up(0).Up(1);
    runner.RunFrames(4);
    EXPECT_TRUE(panel->IsOpen());

    touches->Now().Down(0, a).Down(1, b).Down(2, c);
    touches->After(1).Up(0).Up(1).Up(2);
    runner.RunFrames(3);
    EXPECT_FALSE(panel->IsOpen());
}

TEST_F(DebugPanelTest, TheDeviceDrawsThePanelOnlyWhileItIsOpen) {
    // The cast is to a reference, so a device of another type throws std::bad_cast and fails the
    // test instead of yielding null.
    auto& device = dynamic_cast<tf::NullDevice&>(runner.loop().Find<tf::RenderPipeline>()->device());
    runner.RunFrames(3);
    EXPECT_EQ(device.overlayCommands(), 0);
    panel->SetOpen(true);
    runner.RunFrames(3);
    // The counter is a running total, so "draws nothing" is checked as no growth: after closing,
    // three more frames must leave it at this value.
    const long long open = device.overlayCommands();
    EXPECT_GT(open, 3);
    panel->SetOpen(false);
    runner.RunFrames(3);
    EXPECT_EQ(device.overlayCommands(), open);
}

TEST_F(DebugPanelTest, ColliderOutlinesStayOverTheSceneWithThePanelClosed) {
    auto& device = dynamic_cast<tf::NullDevice&>(runner.loop().Find<tf::RenderPipeline>()->device());
    tf::GameObject* cam = tf::GameObject::Create("Camera");
    cam->transform()->SetPosition({0, 0, -10});
    cam->AddComponent<tf::Camera>();
    tf::GameObject* crate = tf::GameObject::Create("Crate");
    crate->AddComponent<tf::BoxCollider>()->SetSize({2, 2, 2});

    // Press works by name on a panel that was never opened. It is a toggle, so the same call
    // further down switches the outlines off again.
    ASSERT_TRUE(panel->Press("Physics", "Collider outlines"));
    runner.RunFrames(2);
    EXPECT_FALSE(panel->IsOpen());
    EXPECT_GT(device.overlayCommands(), 0);

    ASSERT_TRUE(panel->Press("Physics", "Collider outlines"));
    // One frame runs after the switch before the total is noted; the two frames after it must add
    // nothing.
    runner.Frame();
    const long long off = device.overlayCommands();
    runner.RunFrames(2);
    EXPECT_EQ(device.overlayCommands(), off);
}

}  // namespace
