// The Ads scene played through touches under each mode of the test ad network: what the player is given
// for a rewarded video closed early or watched to its end, an interstitial that never fills, the banner
// pushing the safe area up and letting it back; and as a player sees them (tests/golden/ads_*.png;
// TF_UPDATE_GOLDEN=1 rewrites them): the test interstitial over the victory menu, the banner on level 1,
// a rewarded video counting down.
#include "MorvalenTools/MenuManager/SafeArea.h"
#include "MorvalenTools/ads/Advertisement.h"
#include "MorvalenTools/menus/buttons/RewardedVideoButton.h"
#include "MorvalenTools/sdk/PublisherSdk.h"
#include "MorvalenTools/sdk/SimulatedAdNetwork.h"
#include "MorvalenTools/sdk/TestAdBanner.h"
#include "MorvalenTools/sdk/TestAdOverlay.h"
#include "_Game/Menus/MenuVictory.h"
#include "_Game/ads/AdsScene.h"
#include "engine/app/EngineRunner.h"
#include "engine/assets/FileSceneSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/debug/DebugPanel.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedTouches.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderModule.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "tests/render_support/GoldenImage.h"
#include "tests/render_support/OffscreenRender.h"
#include "tests/scenarios/EndMenusRig.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace tf;
using MorvalenTools::MenuManager::SafeArea;
using MorvalenTools::Sdk::AdNetworkMode;
using MorvalenTools::Sdk::PublisherSdk;
using MorvalenTools::Sdk::SimulatedAdNetwork;
using MorvalenTools::Sdk::TestAdOverlay;
using MorvalenTools::VeskManager::Advertisement;

// Takes the middle of two opposite corners: c[0] is the bottom left and c[2] the top right, so (0,
// 0) and (100, 40) give (50, 20). A null object gives Vector2(-1), a point off the screen.
Vector2 CentreOf(GameObject* g) {
    if (!g) return Vector2(-1);
    auto c = RectTransform::Of(g)->GetWorldCorners();
    return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
}

// Searches again from one character past the start of the last match, so matches that overlap
// count separately: "aa" is found twice in "aaa".
int Occurrences(const std::string& text, const std::string& what) {
    int n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// The Ads scene loaded under one mode of the network, with a finger to tap with.
class AdsScene : public ::testing::Test {
protected:
    // Brings the scene up to the point where the tests can tap: mode first, then scene, finger,
    // service and button. The pointers below are null until this has run, so a test calls it
    // before using them. It returns void because the ASSERT macros need that.
    void Load(AdNetworkMode mode) {
        // Set before the scene is loaded, so that nothing in the scene starts under another mode.
        SimulatedAdNetwork::SetModeOverride(mode);
        ASSERT_NE(FileSceneSource::LoadStartScene("Ads"), nullptr);
        // Input takes ownership of the source; touches is a plain pointer for scripting taps and
        // must not be deleted here.
        touches = Input::SetSource(std::make_unique<ScriptedTouches>());
        // The scene's objects appear some frames after the load is asked for, so the condition
        // looks for the scene component on each try, up to 10 frames, and stores it as a side
        // effect.
        ASSERT_TRUE(runner.RunUntil([&] { return (scene = FindObjectOfType<Game::AdsScene>()) != nullptr; }, 10));
        runner.RunFrames(1);
        ads = Advertisement::Instance();
        ASSERT_NE(ads, nullptr);
        ads->_debugEnableLog = true;  // the shipped build type keeps the service quiet
        rv = scene->rewardedButton.get();
    }
    // The override is static and outlives the fixture. gtest calls TearDown even when an ASSERT
    // ended the test early, so the next test does not inherit this mode.
    void TearDown() override { SimulatedAdNetwork::SetModeOverride(std::nullopt); }

    // Sends a touch through the input system, as a player would, instead of calling the button's
    // handler. That way a button that is greyed or covered is tested too. The frames after it let
    // the touch be handled before the caller checks the result.
    void Tap(GameObject* g) {
        ASSERT_NE(g, nullptr);
        touches->Now().Tap(0, CentreOf(g));
        runner.RunFrames(3);
    }
    TestAdOverlay* Overlay() { return FindObjectOfType<TestAdOverlay>(); }
    // Looks the overlay up anew on each call, because closing an ad removes it. Without an overlay
    // or a button the result is null, which Tap reports as a failure. The button may be returned
    // while it is still inactive.
    GameObject* OverlayClose() {
        TestAdOverlay* o = Overlay();
        return o && o->_closeButton ? o->_closeButton->gameObject() : nullptr;
    }
    std::string Events() { return test::ReadFile(PublisherSdk::EventsFile()); }

    EngineRunner runner{EngineConfig{.screenWidth = 540, .screenHeight = 960, .screenDpi = 320}};
    LogCapture log;
    // Borrowed pointers, set by Load; the objects belong to Input and to the running engine.
    ScriptedTouches* touches = nullptr;
    Game::AdsScene* scene = nullptr;
    Advertisement* ads = nullptr;
    MorvalenTools::Menus::Buttons::RewardedVideoButton* rv = nullptr;
};

// Plays the same placement twice, first closed early and then watched through, so the coins, log
// lines and events at the end must tell the two showings apart.
TEST_F(AdsScene, ARewardedVideoPaysOnlyWhenWatchedToItsEndAndOnlyOnce) {
    Load(AdNetworkMode::Fill);
    EXPECT_FALSE(rv->IsReady());
    EXPECT_FALSE(rv->IsInteractable());
    EXPECT_TRUE(rv->_fetchingObject->activeSelf());
    // Limits are counted in frames: 60 * 4 is four seconds at 60 frames a second. RunUntil returns
    // as soon as the condition holds.
    ASSERT_TRUE(runner.RunUntil([&] { return rv->IsReady(); }, 60 * 4));
    EXPECT_TRUE(rv->_readyObject->activeSelf());
    EXPECT_FALSE(rv->_fetchingObject->activeSelf());

    // Closed after a second: the video did not finish.
    Tap(rv->gameObject());
    ASSERT_NE(Overlay(), nullptr);
    EXPECT_FALSE(rv->IsInteractable());
    runner.RunFor(1);
    Tap(OverlayClose());
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_EQ(scene->Coins(), 0);
    EXPECT_EQ(scene->Status(), "Video closed early: no reward");
    EXPECT_TRUE(log.Contains(LogLevel::Info, "[VeskManager.Advertisement] [Rewarded] Cancelled -> PLACEMENT ads_scene_coins"));
    EXPECT_FALSE(rv->IsReady()) << "the next video has to load first";

    // Watched to the end, then the close button tapped twice.
    ASSERT_TRUE(runner.RunUntil([&] { return rv->IsReady(); }, 60 * 4));
    Tap(rv->gameObject());
    ASSERT_NE(Overlay(), nullptr);
    ASSERT_TRUE(runner.RunUntil([&] { return Overlay()->Completed(); }, 60 * 6));
    GameObject* close = OverlayClose();
    // The position is taken while the button still exists. The first tap closes the overlay, so
    // the second has to be aimed at the bare spot, which is why Tap(), which needs an object, is
    // not used here.
    Vector2 at = CentreOf(close);
    touches->Now().Tap(0, at);
    runner.RunFrames(3);
    touches->Now().Tap(0, at);
    runner.RunFrames(3);
    // The count starts from the 0 coins checked after the early close, so a reward paid for both
    // taps would show up here as twice REWARD.
    EXPECT_EQ(scene->Coins(), Game::AdsScene::REWARD);
    EXPECT_EQ(scene->Status(), "Video watched: +100 coins");
    EXPECT_EQ(log.Count(LogLevel::Info, "[Rewarded] Completed -> PLACEMENT ads_scene_coins"), 1);

    const std::string events = Events();
    // The pattern stops after the format and leaves the braces open, so further fields of the
    // event do not matter. Two showings are expected, one for each value of "completed" below.
    EXPECT_EQ(Occurrences(events, R"("event": "ad_shown", "fields": {"format": "rewarded")"), 2);
    EXPECT_EQ(Occurrences(events, R"("completed": "False")"), 1);
    EXPECT_EQ(Occurrences(events, R"("completed": "True")"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// Follows one interstitial from loaded but held back, through shown, to closed, counting the
// service's signals on the way.
TEST_F(AdsScene, AnInterstitialIsShownClosedAndReportedOnce) {
    Load(AdNetworkMode::Fill);
    ASSERT_TRUE(runner.RunUntil([&] { return ads->IsInterstitialAvailable(); }, 60 * 4));
    // Loaded, but too soon after start-up: the game goes on without it.
    Tap(scene->interstitialButton->gameObject());
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_EQ(scene->Status(), "No interstitial yet: the game goes on");
    // Runs the whole delay on top of the time already spent loading, so the wait since start-up is
    // over whatever the load took.
    runner.RunFor(static_cast<float>(ads->MorvalenInterstitialDelay()));
    // Counters instead of flags, so that a signal raised twice fails the test.
    int shown = 0, hidden = 0, reallyHidden = 0;
    ads->InterstitialShown.Add([&] { ++shown; });
    ads->InterstitialHidden.Add([&] { ++hidden; });
    ads->InterstitialReallyHidden.Add([&] { ++reallyHidden; });
    Tap(scene->interstitialButton->gameObject());
    ASSERT_NE(Overlay(), nullptr);
    EXPECT_EQ(shown, 1);
    // The button's object is there from the start but inactive; the wait below is for it to be
    // switched on.
    EXPECT_EQ(OverlayClose()->activeSelf(), false) << "the close button waits a moment";
    ASSERT_TRUE(runner.RunUntil([&] { return OverlayClose()->activeSelf(); }, 60 * 2));
    // Read while the ad is still open. LastAdsAt being later than this shows that it is stamped at
    // the closing, not when the ad was shown.
    const double closedAfter = Time::timeAsDouble();
    Tap(OverlayClose());
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(reallyHidden, 1);
    EXPECT_EQ(scene->Status(), "Interstitial closed");
    EXPECT_TRUE(log.Contains(LogLevel::Info, "[VeskManager.Advertisement] [Interstitial] Show -> PLACEMENT ads_scene"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "[VeskManager.Advertisement] [Interstitial] Completed -> PLACEMENT ads_scene"));
    EXPECT_GT(Advertisement::LastAdsAt, closedAfter);
}

TEST_F(AdsScene, NoFillLogsAndTheGameGoesOn) {
    Load(AdNetworkMode::NoFill);
    runner.RunFor(8);  // a first try and a retry
    EXPECT_TRUE(log.Contains(LogLevel::Info, "[PublisherSdk] No fill for interstitial: retrying in 5 s"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "[PublisherSdk] No fill for rewarded: retrying in 5 s"));
    EXPECT_FALSE(rv->IsReady());
    EXPECT_FALSE(rv->IsInteractable());

    Tap(scene->interstitialButton->gameObject());
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_EQ(scene->Status(), "No interstitial yet: the game goes on");
    // A tap on the greyed rewarded button asks for nothing.
    Tap(rv->gameObject());
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_EQ(scene->Coins(), 0);

    const std::string events = Events();
    // The first try and its retry 5 seconds later both fall inside the 8 seconds run above; "at
    // least" leaves room for a further try.
    EXPECT_GE(Occurrences(events, R"("event": "ad_no_fill", "fields": {"format": "interstitial"})"), 2);
    // No format in the pattern, so a showing of either kind would be counted.
    EXPECT_EQ(Occurrences(events, R"("event": "ad_shown")"), 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// The button learns of a loaded video by checking at intervals, so it may lag behind the network.
// The test times that lag from the moment the network reports the video ready.
TEST_F(AdsScene, ASlowNetworkReadiesTheButtonWithinACheckOfTheVideo) {
    Load(AdNetworkMode::Slow);
    runner.RunFor(5);
    EXPECT_FALSE(rv->IsReady());
    ASSERT_TRUE(runner.RunUntil([&] { return SimulatedAdNetwork::IsReady(MorvalenTools::Sdk::AdFormat::Rewarded); }, 60 * 12));
    const double loadedAt = Time::unscaledTimeAsDouble();
    EXPECT_GE(loadedAt, SimulatedAdNetwork::Settings().slowLoadDelay);
    ASSERT_TRUE(runner.RunUntil([&] { return rv->IsReady(); }, 60 * 2));
    // In the worst case the video arrives just after a check and waits a full CHECK_DELAY. The
    // extra 0.02 s covers one frame, about 0.017 s at 60 frames a second.
    EXPECT_LE(Time::unscaledTimeAsDouble() - loadedAt, MorvalenTools::Menus::Buttons::RewardedVideoButton::CHECK_DELAY + 0.02);
}

TEST_F(AdsScene, TheBannerMovesTheSafeAreaUpAndBack) {
    Load(AdNetworkMode::Fill);
    auto* safe = FindObjectOfType<SafeArea>();
    ASSERT_NE(safe, nullptr);
    // Measured before the banner shows, as the level the safe area must rise from and come back
    // to.
    const float bottomBefore = RectTransform::Of(safe->gameObject())->GetWorldCorners()[0].y;
    int displayed = 0;
    ads->BannerDisplayed.Add([&] { ++displayed; });

    Tap(scene->bannerButton->gameObject());
    const float height = Advertisement::GetAdHeight(-1);
    // 62 units scaled from the 160 dpi base to the fixture's 320 dpi: 62 * 320 / 160 = 124 pixels.
    EXPECT_FLOAT_EQ(height, 62.f * 320 / 160);
    EXPECT_FLOAT_EQ(SafeArea::adsHeight, height);
    EXPECT_NEAR(RectTransform::Of(safe->gameObject())->GetWorldCorners()[0].y, bottomBefore + height, 0.5f);
    auto* banner = FindObjectOfType<MorvalenTools::Sdk::TestAdBanner>();
    ASSERT_NE(banner, nullptr);
    EXPECT_NEAR(banner->HeightInPixels(), height, 0.5f);
    EXPECT_NE(GameObject::Find(Advertisement::BANNER_BACKGROUND_NAME), nullptr);
    // The strip takes its full height before an ad has loaded, so the menus have already moved by
    // the time the ad fills it.
    EXPECT_FALSE(banner->Filled());
    ASSERT_TRUE(runner.RunUntil([&] { return banner->Filled(); }, 60 * 3));
    EXPECT_EQ(displayed, 1);

    Tap(scene->bannerButton->gameObject());
    EXPECT_FLOAT_EQ(SafeArea::adsHeight, 0);
    EXPECT_NEAR(RectTransform::Of(safe->gameObject())->GetWorldCorners()[0].y, bottomBefore, 0.5f);
    // The safe area is back already; a further frame is given for the banner's object to go before
    // it is searched for.
    runner.RunFrames(1);
    EXPECT_EQ(FindObjectOfType<MorvalenTools::Sdk::TestAdBanner>(), nullptr);
    EXPECT_EQ(Occurrences(Events(), R"("event": "banner_shown")"), 1);
    EXPECT_EQ(Occurrences(Events(), R"("event": "banner_hidden")"), 1);
}

// On a phone with insets on every side: the banner's strip reaches the screen's bottom edge while the
// ad in it stands above the home indicator and inside the side insets, the menus start above the
// banner (its height counts the inset once), and when the insets change mid-game (the browser's bars)
// all of it follows.
TEST_F(AdsScene, TheBannerStandsOnTheBottomInsetAndFollowsTheInsetsWhenTheyChange) {
    // The fields are in the order of SetSafeAreaInsets's arguments: top, bottom, left, right.
    struct Insets { float top, bottom, left, right; };
    // In place before the scene loads, so the banner is first laid out with insets. The loop's
    // first pass sets the same values again, and its second changes them under a banner already
    // shown.
    Screen::SetSafeAreaInsets(120, 90, 24, 36);
    Load(AdNetworkMode::Fill);
    Tap(scene->bannerButton->gameObject());
    auto* banner = FindObjectOfType<MorvalenTools::Sdk::TestAdBanner>();
    ASSERT_NE(banner, nullptr);
    auto* safe = FindObjectOfType<SafeArea>();
    ASSERT_NE(safe, nullptr);
    for (const Insets& in : {Insets{120, 90, 24, 36}, Insets{60, 40, 0, 0}}) {
        SCOPED_TRACE(std::to_string(in.bottom));
        Screen::SetSafeAreaInsets(in.top, in.bottom, in.left, in.right);
        runner.RunFrames(2);
        // The 124 pixels of the ad plus the inset, counted once: 124 + 90 = 214 in the first pass,
        // 124 + 40 = 164 in the second.
        const float height = 62.f * 320 / 160 + in.bottom;
        const auto strip = banner->_strip->GetWorldCorners();
        EXPECT_NEAR(strip[0].y, 0, 0.5f);
        EXPECT_NEAR(strip[2].y, height, 0.5f);
        const auto ad = RectTransform::Of(banner->_content.get())->GetWorldCorners();
        EXPECT_NEAR(ad[0].x, in.left, 0.5f);
        EXPECT_NEAR(ad[0].y, in.bottom, 0.5f);
        EXPECT_NEAR(ad[2].x, Screen::width() - in.right, 0.5f);
        EXPECT_NEAR(ad[2].y, height, 0.5f);
        const auto menu = RectTransform::Of(safe->gameObject())->GetWorldCorners();
        // On the 540 x 960 screen the first pass leaves the menus x from 24 to 504 and y from 214
        // to 840.
        EXPECT_NEAR(menu[0].x, in.left, 0.5f);
        EXPECT_NEAR(menu[0].y, height, 0.5f);
        EXPECT_NEAR(menu[2].x, Screen::width() - in.right, 0.5f);
        EXPECT_NEAR(menu[2].y, Screen::height() - in.top, 0.5f);
    }
    // The insets are set through a static call and are not tied to this fixture, so they are put
    // back to zero for the tests that follow.
    Screen::SetSafeAreaInsets(0, 0, 0, 0);
}

TEST_F(AdsScene, WithTheNetworkOffNothingShowsAndNothingMoves) {
    Load(AdNetworkMode::Off);
    Tap(scene->bannerButton->gameObject());
    Tap(scene->interstitialButton->gameObject());
    // As long as the filling network is given to load an ad in the other tests, so an ad that was
    // merely late would be caught.
    runner.RunFor(4);
    EXPECT_FLOAT_EQ(SafeArea::adsHeight, 0);
    EXPECT_FALSE(ads->IsBannerDisplayed());
    EXPECT_EQ(FindObjectOfType<MorvalenTools::Sdk::TestAdBanner>(), nullptr);
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_FALSE(rv->IsReady());
    EXPECT_EQ(scene->Status(), "No interstitial yet: the game goes on");
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// What a developer reaches from the debug panel's Ads section, in any scene the service runs in.
TEST(AdsDebugPanel, TheAdsSectionShowsEachKindOfAd) {
    // No scene is loaded here: the service comes from Instance() alone, which shows that the
    // panel's section depends on the service and not on the Ads scene.
    EngineRunner runner;
    RenderModule::StartHeadless();
    DebugPanel& panel = DebugPanel::Attach(runner.loop());
    SimulatedAdNetwork::SetModeOverride(AdNetworkMode::Fill);
    Advertisement* ads = Advertisement::Instance();
    // Time for the rewarded video to load, since the button pressed below has to open it at once.
    runner.RunFor(2.5f);
    ASSERT_NE(panel.FindSection("Ads"), nullptr);
    EXPECT_TRUE(panel.Press("Ads", "Show rewarded video"));
    ASSERT_NE(FindObjectOfType<TestAdOverlay>(), nullptr);
    EXPECT_EQ(FindObjectOfType<TestAdOverlay>()->Format(), MorvalenTools::Sdk::AdFormat::Rewarded);
    FindObjectOfType<TestAdOverlay>()->Close();
    runner.RunFrames(1);
    EXPECT_TRUE(panel.Press("Ads", "Toggle banner"));
    EXPECT_TRUE(ads->IsBannerDisplayed());
    EXPECT_TRUE(panel.Press("Ads", "Toggle banner"));
    EXPECT_FALSE(ads->IsBannerDisplayed());
    // Outside the fixture there is no TearDown, so this test and the golden ones below clear the
    // override themselves.
    SimulatedAdNetwork::SetModeOverride(std::nullopt);
    // Destruction takes effect during the next frame, so one is run before looking for the
    // section.
    tf::Destroy(ads->gameObject());
    runner.RunFrames(1);
    EXPECT_EQ(panel.FindSection("Ads"), nullptr) << "the section goes with the service";
}

TEST(AdsGolden, TheTestInterstitialOverTheVictoryMenu) {
    end_menus_test::EndMenusRig rig;
    // Declared after the runner and so destroyed before it: the destructor still reaches into the
    // runner's render pipeline to drop the device. The other golden tests keep the same order.
    test::OffscreenRender gl(rig.runner, 540, 960);
    ASSERT_TRUE(gl.ok()) << "no offscreen GL context";
    SimulatedAdNetwork::SetModeOverride(AdNetworkMode::Fill);
    rig.Build();
    LogCapture log;
    auto* victory = Menus::MenuVictory::Instance();
    victory->Show([] {});
    ASSERT_TRUE(rig.runner.RunUntil([] { return PublisherSdk::IsInterstitialReady(); }, 60 * 4));
    bool done = false;
    // The callback reports the end of the ad. Both pictures are taken with the ad still open, so
    // done has to be false at the end.
    PublisherSdk::ShowInterstitial("victory", [&](bool) { done = true; });
    rig.runner.RunFrames(4);  // fading in: the victory menu still shows through
    Bitmap fading = gl.Frame();
    // The condition uses the overlay without a null check, which relies on the ad staying open
    // until something closes it.
    ASSERT_TRUE(rig.runner.RunUntil([] { return FindObjectOfType<TestAdOverlay>()->CanClose(); }, 60 * 3));
    rig.runner.RunFrames(2);
    Bitmap frame = gl.Frame();
    SimulatedAdNetwork::SetModeOverride(std::nullopt);
    EXPECT_FALSE(done);
    // The ad lies over the menu without hiding it: the menu's own state is still Shown.
    EXPECT_EQ(victory->State(), MorvalenTools::Menus::Menu::States::Shown);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_TRUE(test::MatchesGolden("ads_interstitial_fading_in", fading));
    EXPECT_TRUE(test::MatchesGolden("ads_interstitial", frame));
}

// Level 1 waiting for its first touch, with the banner along the bottom and the menus lifted above it.
TEST(AdsGolden, TheBannerOnLevelOne) {
    // An empty data folder means no earlier save, so the game starts on level 1. It is declared
    // before the runner so that it outlives it.
    test::TempDir dir;
    EngineRunner runner(EngineConfig{.screenWidth = 540, .screenHeight = 960, .dataPath = dir.path()});
    test::OffscreenRender gl(runner, 540, 960);
    ASSERT_TRUE(gl.ok()) << "no offscreen GL context";
    SimulatedAdNetwork::SetModeOverride(AdNetworkMode::Fill);
    runner.loop().RunBootHooks();
    // Capturing starts before the scene is loaded, because the "Ready to play" line waited for
    // below is written while the level starts.
    LogCapture log;
    ASSERT_NE(FileSceneSource::LoadStartScene(), nullptr);
    ASSERT_TRUE(runner.RunUntil([&] { return log.Count(LogLevel::Info, "Ready to play") > 0; }, 1200));
    Advertisement* ads = Advertisement::Instance();
    ASSERT_NE(ads, nullptr);
    ads->ShowBanner(false);
    ASSERT_TRUE(runner.RunUntil([] { return FindObjectOfType<MorvalenTools::Sdk::TestAdBanner>()->Filled(); }, 60 * 3));
    // Half a second at 60 frames a second after the ad has filled, for the lifted menus to settle
    // before the picture.
    runner.RunFrames(30);
    Bitmap frame = gl.Frame();
    SimulatedAdNetwork::SetModeOverride(std::nullopt);
    EXPECT_FLOAT_EQ(SafeArea::adsHeight, Advertisement::GetAdHeight(-1));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_TRUE(test::MatchesGolden("ads_banner_level1", frame));
}

// A rewarded video half-way through its count, and the banner with its test ad along the bottom.
TEST(AdsGolden, ARewardedVideoMidCountAndTheBanner) {
    EngineRunner runner(EngineConfig{.screenWidth = 540, .screenHeight = 960});
    test::OffscreenRender gl(runner, 540, 960);
    ASSERT_TRUE(gl.ok()) << "no offscreen GL context";
    SimulatedAdNetwork::SetModeOverride(AdNetworkMode::Fill);
    runner.loop().RunBootHooks();  // the device services size the banner, whichever test ran before
    LogCapture log;
    ASSERT_NE(FileSceneSource::LoadStartScene("Ads"), nullptr);
    ASSERT_TRUE(runner.RunUntil([] { return Advertisement::Instance()->IsRewardedVideoAvailable(); }, 60 * 4));
    Advertisement::Instance()->ShowRewardedVideo("golden", nullptr);
    // A fixed stretch of game time, so the countdown stands at the same point in each run and the
    // picture can be compared.
    runner.RunFor(2.5f);
    Bitmap rewarded = gl.Frame();
    // Closed by a direct call, since this test installs no scripted touches. The rewarded picture
    // is already taken, and the overlay must be out of the way for the banner's.
    FindObjectOfType<TestAdOverlay>()->Close();
    Advertisement::Instance()->ShowBanner(false);
    ASSERT_TRUE(runner.RunUntil([] { return FindObjectOfType<MorvalenTools::Sdk::TestAdBanner>()->Filled(); }, 60 * 3));
    runner.RunFrames(2);
    Bitmap banner = gl.Frame();
    SimulatedAdNetwork::SetModeOverride(std::nullopt);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_TRUE(test::MatchesGolden("ads_rewarded_countdown", rewarded));
    EXPECT_TRUE(test::MatchesGolden("ads_banner", banner));
}

}  // namespace
