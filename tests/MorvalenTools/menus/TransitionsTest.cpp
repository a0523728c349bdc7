// Body transitions sampled through the frame loop on real time, and the full-screen Transitioner.
#include "MorvalenTools/menus/transitions/Animator.h"
#include "MorvalenTools/menus/transitions/Fade.h"
#include "MorvalenTools/menus/transitions/Move.h"
#include "MorvalenTools/menus/transitions/MoveAndFade.h"
#include "MorvalenTools/menus/transitions/Pop.h"
#include "MorvalenTools/menus/transitions/Scale.h"
#include "MorvalenTools/menus/transitions/Transitioner.h"
#include "MorvalenTools/menus/transitions/Wait.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/object/Transform.h"
#include "tests/MorvalenTools/MenuManager/MenuRig.h"

namespace {

using namespace menus_test;
using namespace MorvalenTools::Menus::Transitions;

// Plays transitions on a menu that is already shown and samples its body's position, scale and
// alpha after a counted number of frames, 60 to the second. Play takes the menu and an end
// callback; the tests count the callbacks to see that a transition ends once and not too early.
// The frame run in the constructor has to come before a move is played, since positions are
// fractions of the laid-out body size. The later tests use CurtainRig instead, which builds its
// own engine and a Transitioner whose fader covers the screen.
struct Rig : MenuRig {
    MenuA* menu;
    Rig() : MenuRig({MenuPrefab("MenuA", 2)}) {
        menu = manager->CreateManagedMenu<MenuA>();
        menu->ShowImmediately(nullptr, false);
        runner.Frame();  // laid out: the body is 800 x 600
    }
    tf::Vector2 Position() { return menu->GetBody()->RectTransform()->anchoredPosition(); }
    tf::Vector3 Scale() { return menu->GetBody()->transform()->localScale(); }
    float Alpha() { return AlphaOf(menu); }
};

// No frame is run here: the final alpha is set and the callback called before Play returns, so a
// callback must not count on running later. The manager is left with no transition for the menu.
TEST(Transitions, AZeroFadeEndsInsidePlay) {
    Rig rig;
    Fade fade;
    fade._duration = 0;
    fade._toAlpha = 0.5f;
    int ended = 0;
    fade.Play(*rig.menu, [&] { ++ended; });
    EXPECT_EQ(ended, 1);
    EXPECT_FLOAT_EQ(rig.Alpha(), 0.5f);
    EXPECT_FALSE(rig.manager->HasRunningTransition(*rig.menu));
}

TEST(Transitions, MoveGoesFromFractionsOfTheBodySizeInPixelsEvenWhenTheGameIsPaused) {
    Rig rig;
    Move move;
    move._duration = 0.5f;
    // Fractions of the 800 x 600 body: {1, 0} is (800, 0) and {0, -0.5} is (0, -300). Half way,
    // after 15 of 30 frames, the body is at (400, -150).
    move._from = {1, 0};
    move._to = {0, -0.5f};
    tf::Time::SetTimeScale(0);
    int ended = 0;
    move.Play(*rig.menu, [&] { ++ended; });
    // The start position is applied inside Play, so the body is not seen at its old place for a
    // frame.
    EXPECT_EQ(rig.Position(), tf::Vector2(800, 0));
    rig.runner.RunFrames(15);
    EXPECT_NEAR(rig.Position().x, 400, 1);
    EXPECT_NEAR(rig.Position().y, -150, 1);
    // Frame 31 in all, one past the 0.5 s, so rounding cannot leave the move unfinished.
    rig.runner.RunFrames(16);
    EXPECT_EQ(rig.Position(), tf::Vector2(0, -300));
    EXPECT_EQ(ended, 1);
    tf::Time::SetTimeScale(1);
    // Puts the body at the start position without playing anything.
    move.SetToFrom(*rig.menu);
    EXPECT_EQ(rig.Position(), tf::Vector2(800, 0));
}

TEST(Transitions, AnOvershootingCurveOvershootsScaleButNotAlpha) {
    Rig rig;
    const tf::AnimationCurve overshoot{{0, 0}, {0.5f, 1.2f}, {1, 1}};
    Scale scale;
    scale._duration = 1;
    scale._from = {0, 0, 0};
    scale._to = {1, 1, 1};
    scale._curve = overshoot;
    Fade fade;
    fade._duration = 1;
    fade._curve = overshoot;
    // Two menus would be needed to run both at once; the scale runs first, then the fade.
    scale.Play(*rig.menu, nullptr);
    rig.runner.RunFrames(30);
    // Frame 30 of 60 is the key at 0.5, and the scale goes beyond its target to 1.2.
    EXPECT_NEAR(rig.Scale().x, 1.2f, 0.01f);
    fade.Play(*rig.menu, nullptr);  // cancels the scale: one transition per menu
    rig.runner.RunFrames(30);
    // The fade is at the same peak of the curve, but its alpha is held at 1.
    EXPECT_FLOAT_EQ(rig.Alpha(), 1);
    EXPECT_NEAR(rig.Scale().x, 1.2f, 0.01f);  // the scale stopped where it was
    rig.runner.RunFrames(40);
    EXPECT_FLOAT_EQ(rig.Alpha(), 1);
}

TEST(Transitions, PopAndMoveAndFadeTracksWaitForTheirDelays) {
    Rig rig;
    Pop pop;
    pop._popProperties.FadeDelay = 0.2f;
    pop._popProperties.FadeDuration = 0.4f;
    pop._popProperties.ScaleDuration = 0.4f;
    int ended = 0;
    pop.Play(*rig.menu, [&] { ++ended; });
    // The scale has no delay and is at 0.1 / 0.4 = 0.25, while the fade is still inside its 0.2 s
    // delay and holds alpha at 0.
    rig.runner.RunFrames(6);  // 0.1 s
    EXPECT_FLOAT_EQ(rig.Alpha(), 0);
    EXPECT_NEAR(rig.Scale().x, 0.25f, 0.01f);
    // Frame 24 in all: the scale has just finished, and the fade is at (0.4 - 0.2) / 0.4 = 0.5.
    // The pop is not over until its longer track is.
    rig.runner.RunFrames(18);  // 0.4 s
    EXPECT_NEAR(rig.Alpha(), 0.5f, 0.01f);
    EXPECT_FLOAT_EQ(rig.Scale().x, 1);
    EXPECT_EQ(ended, 0);
    rig.runner.RunFrames(13);  // past 0.6 s
    EXPECT_EQ(ended, 1);
    EXPECT_FLOAT_EQ(rig.Alpha(), 1);

    MoveAndFade slide;
    slide._moveFadeProperties.MoveDelay = 0.25f;
    slide._moveFadeProperties.MoveDuration = 0.25f;
    slide._moveFadeProperties.FromPosition = {0, -1};
    slide.Play(*rig.menu, [&] { ++ended; });
    // The move is still in its 0.25 s delay, yet the body already waits at the start position, -1
    // x 600 pixels, while the fade runs on its own track.
    rig.runner.RunFrames(12);  // 0.2 s
    EXPECT_EQ(rig.Position(), tf::Vector2(0, -600));
    EXPECT_NEAR(rig.Alpha(), 0.8f, 0.01f);
    // 33 frames, 0.55 s, are past the 0.25 s delay plus the 0.25 s move. The counter is shared
    // with the pop, hence 2.
    rig.runner.RunFrames(21);
    EXPECT_EQ(rig.Position(), tf::Vector2(0, 0));
    EXPECT_EQ(ended, 2);
}

TEST(Transitions, WaitRunsOnGameTime) {
    Rig rig;
    Wait wait;
    wait.duration = 0.25f;
    int ended = 0;
    tf::Time::SetTimeScale(0);
    wait.Play(*rig.menu, [&] { ++ended; });
    // Half a second of real time, twice the wait, must count for nothing while the time scale is
    // 0; the 20 frames after it is restored give 0.33 s.
    rig.runner.RunFrames(30);
    EXPECT_EQ(ended, 0);
    tf::Time::SetTimeScale(1);
    rig.runner.RunFrames(20);
    EXPECT_EQ(ended, 1);
}

TEST(Transitions, TheAnimatorTransitionSetsTheMenusParameterByItsTypeThenWaits) {
    Rig rig;
    auto controller = std::make_shared<tf::AnimatorController>();
    for (auto [name, type] : {std::pair{"Speed", "Float"}, {"Step", "Int"}, {"Open", "Bool"}, {"Show", "Trigger"}})
        controller->parameterDefs.push_back({name, type});
    controller->Compile("menu controller");
    // The controller sits on an inactive object below the menu's body, as a menu's art may have it.
    tf::GameObject* art = tf::GameObject::Create("Art");
    art->transform()->SetParent(rig.menu->GetBody()->transform(), false);
    auto* animator = art->AddComponent<tf::Animator>();
    animator->SetController(controller);
    // A search that passed over inactive objects would not find this animator.
    art->SetActive(false);

    // Captures across all four cases, so an error logged by an earlier one also fails the trigger
    // case, which runs last.
    tf::LogCapture log;
    struct Case {
        Animator::ParameterTypes type;
        const char* name;
        std::function<bool()> set;
    } cases[] = {
        {Animator::ParameterTypes::Float, "Speed", [&] { return animator->GetFloat("Speed") == 2.5f; }},
        {Animator::ParameterTypes::Int, "Step", [&] { return animator->GetInteger("Step") == 7; }},
        {Animator::ParameterTypes::Bool, "Open", [&] { return animator->GetBool("Open") == false; }},
        // A trigger cannot be read back; setting it under its own type logs nothing (another would).
        {Animator::ParameterTypes::Trigger, "Show", [&] { return log.Count(tf::LogLevel::Error) == 0; }},
    };
    // The transition writes false, so the parameter starts as true to make the write visible.
    animator->SetBool("Open", true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case fills in all three values; parameterType decides which of them is written.
        Animator transition;
        transition.duration = 0.25f;
        transition.parameterType = c.type;
        transition.parameterName = c.name;
        transition.parameterValueFloat = 2.5f;
        transition.parameterValueInt = 7;
        transition.parameterValueBool = false;
        int ended = 0;
        transition.Play(*rig.menu, [&] { ++ended; });
        // The parameter is set inside Play, before any frame, while the end callback waits for the
        // duration.
        EXPECT_TRUE(c.set());
        EXPECT_EQ(ended, 0);
        rig.runner.RunFrames(20);  // 0.33 s of game time
        EXPECT_EQ(ended, 1);
    }
}

// A transitioner with a colour fader, woken with the given settings.
struct CurtainRig {
    tf::FixedClock* clock = nullptr;  // the runner's: a step may be set for the next frames
    // Members are initialised in the order they are declared, so clock must stay above runner:
    // below it, its nullptr initialiser would run later and wipe the pointer stored here. The
    // runner gets ownership of the clock; the raw pointer is good only as long as the runner keeps
    // it.
    tf::EngineRunner runner{tf::EngineConfig{.makeClock = [this] {
        auto c = std::make_unique<tf::FixedClock>();
        clock = c.get();
        return c;
    }}};
    Transitioner* transitioner = nullptr;
    UiFader* fader = nullptr;
    explicit CurtainRig(bool startClosed, bool autoOpen) {
        tf::GameObject* root = tf::GameObject::Create("Transitioner");
        // Kept inactive while it is put together, so that the transitioner wakes at
        // SetActive(true) with its canvas group, its fader and both flags in place.
        root->SetActive(false);
        root->AddComponent<tf::RectTransform>();
        root->AddComponent<tf::Canvas>();
        root->AddComponent<tf::CanvasGroup>();
        tf::GameObject* f = tf::GameObject::Create("Fader");
        f->transform()->SetParent(root->transform(), false);
        f->AddComponent<tf::RectTransform>();
        f->AddComponent<tf::CanvasGroup>();
        auto* image = f->AddComponent<tf::Image>();
        fader = f->AddComponent<UiFader>();
        fader->_background = image;
        transitioner = root->AddComponent<Transitioner>();
        transitioner->_startClosed = startClosed;
        transitioner->_autoOpenAtStart = autoOpen;
        root->SetActive(true);
    }
    // Two canvas groups are involved: the fader's alpha shows how far the curtain is closed, and
    // the transitioner's own group decides whether input is blocked.
    float Alpha() { return fader->CanvasGroup()->alpha; }
    bool Blocks() { return transitioner->CanvasGroup()->blocksRaycasts; }
};

TEST(Transitioner, StartsClosedAndOpensByItself) {
    tf::LogCapture log;
    CurtainRig rig(true, true);
    rig.runner.Frame();
    EXPECT_TRUE(Transitioner::Exists());
    EXPECT_FLOAT_EQ(rig.Alpha(), 1);
    EXPECT_TRUE(rig.Blocks());
    // The opening starts by itself within this half second and is over 0.6 s later. By then the
    // fader object is switched off and input passes again.
    rig.runner.RunFor(0.5f);
    EXPECT_TRUE(log.Contains(tf::LogLevel::Info, "Transition open"));
    rig.runner.RunFor(0.6f);
    EXPECT_FALSE(rig.fader->gameObject()->activeSelf());
    EXPECT_FALSE(rig.Blocks());
    EXPECT_FLOAT_EQ(rig.transitioner->CanvasGroup()->alpha, 0);
}

// A frame that took long (the one that built a level) counts in full, where the unscaled clock gives a
// frame a third of a second at most: the curtain lasts what it was authored to, however the frames went.
TEST(Transitioner, ASlowFrameCountsInFullTowardTheCurtain) {
    CurtainRig rig(false, false);
    rig.runner.Frame();
    int closed = 0;
    rig.transitioner->Close([&] { ++closed; });  // 0.5 s
    // Longer than the whole 0.5 s closing, so one frame has to finish it.
    rig.clock->SetStep(0.6);
    rig.runner.Frame();
    // Shows that the engine's own delta was cut below 0.5 s, so the curtain cannot have finished
    // by adding up that value.
    EXPECT_LT(tf::Time::unscaledDeltaTime(), 0.5f);
    EXPECT_EQ(closed, 1);
    EXPECT_FLOAT_EQ(rig.Alpha(), 1);
}

TEST(Transitioner, StaysClosedWithoutAutoOpen) {
    CurtainRig rig(true, false);
    // Well beyond the 1.1 s in which the self-opening curtain above is done.
    rig.runner.RunFor(2);
    EXPECT_FLOAT_EQ(rig.Alpha(), 1);
    EXPECT_TRUE(rig.Blocks());
    int opened = 0;
    rig.transitioner->Open([&] { ++opened; });
    rig.runner.RunFor(0.6f);
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(rig.Blocks());
}

TEST(Transitioner, OpeningFromTheCloseCallbackStartsFirstThenMenusAreHidden) {
    // The menu manager is built by hand below because MenuRig brings a runner of its own, and this
    // test runs on the curtain's.
    CurtainRig curtain(false, false);
    tf::GameObject* go = tf::GameObject::Create("MenuManager");
    // Inactive until the prefab list is filled, so the manager does not wake with an empty one.
    go->SetActive(false);
    auto prefab = MenuPrefab("MenuA", 2);
    auto* manager = go->AddComponent<MenuManager>();
    manager->_menusPrefabs.emplace_back(prefab);
    go->SetActive(true);
    auto* menu = manager->CreateManagedMenu<MenuA>();
    menu->ShowImmediately(nullptr, false);

    std::vector<std::string> order;
    // Records whether the menu is still up when OnClosed is raised, which pins down that menus are
    // hidden after the listeners have run.
    curtain.transitioner->OnClosed.Add([&] {
        order.push_back(menu->IsShownOrAlmost() ? "closed, menu shown" : "closed, menu hidden");
    });
    curtain.transitioner->Close([&] {
        curtain.transitioner->Open([&] { order.push_back("opened"); });
        order.push_back("open started");
    });
    curtain.runner.RunFor(0.3f);
    // 0.3 s of the 0.5 s closing gives an alpha of 0.6.
    EXPECT_NEAR(curtain.Alpha(), 0.6f, 0.05f);
    curtain.runner.RunFor(0.3f);
    // The callback given to Close runs first, and the opening it starts does not stop OnClosed or
    // the hiding of the menus from following. "opened" is absent because that opening is still
    // under way.
    EXPECT_EQ(order, (std::vector<std::string>{"open started", "closed, menu shown"}));
    EXPECT_EQ(menu->State(), Menu::States::Hidden);
    curtain.runner.RunFor(0.6f);
    EXPECT_EQ(order.back(), "opened");
}

}  // namespace
