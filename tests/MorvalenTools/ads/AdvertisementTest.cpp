// The advertisement service over the test network, headless and without a scene, on the frame clock:
// pacing of interstitials (the delay after an ad, start-up or a return; new players' first 180 s), build
// types, the banner's requests and height, availability events, and the banner background and
// force-hide loops.
#include "MorvalenTools/ads/Advertisement.h"
#include "MorvalenTools/ads/AutoAdsMenu.h"
#include "MorvalenTools/ads/LoadingAdsBackground.h"
#include "MorvalenTools/MenuManager/MenuManager.h"
#include "MorvalenTools/MenuManager/SafeArea.h"
#include "MorvalenTools/menus/buttons/RewardedVideoButton.h"
#include "MorvalenTools/sdk/MorvalenConstants.h"
#include "MorvalenTools/sdk/SimulatedAdNetwork.h"
#include "MorvalenTools/sdk/TestAdOverlay.h"
#include "engine/app/EngineRunner.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

namespace {

using MorvalenTools::Sdk::AdNetworkMode;
using MorvalenTools::Sdk::SimulatedAdNetwork;
using MorvalenTools::Sdk::TestAdOverlay;
using MorvalenTools::VeskManager::Advertisement;

// Drives the advertisement service through an engine runner and reads the outcome from the answers
// given to callbacks, from the captured log and from the static state of the simulated network.
// Tests of pacing and banners mostly go through AdsRig, which sets the network mode and session
// number before the service runs its first frame. Those settings are static and outlive a runner,
// so they have to be put back for the next test. The last tests build single buttons and menus by
// hand. The helper here counts log entries whose whole text is equal, so the class prefix belongs
// in the text passed to it.
int Lines(const tf::LogCapture& log, const std::string& text) {
    int n = 0;
    for (const auto& e : log.entries()) n += e.text == text;
    return n;
}

// An Advertisement on its own object under the fill network, in session `session`.
struct AdsRig {
    // The mode and the session number are set before Instance() is called, so the service already
    // sees them in its first frame. The lambda copies `session` because the parameter is gone once
    // the constructor returns. The default of 2 keeps the first session's 180 s rule out of tests
    // that are not about it.
    explicit AdsRig(int session = 2, AdNetworkMode mode = AdNetworkMode::Fill) {
        SimulatedAdNetwork::SetModeOverride(mode);
        Advertisement::SessionCountProvider = [session] { return session; };
        ads = Advertisement::Instance();
        ads->_debugEnableLog = true;
        runner.RunFrames(1);  // its first frame initialises it
    }
    // This body runs before the members are destroyed, so the static overrides are gone before the
    // engine goes down.
    ~AdsRig() {
        SimulatedAdNetwork::SetModeOverride(std::nullopt);
        Advertisement::SessionCountProvider = nullptr;
    }
    // The answer of an interstitial request, closing the overlay at once when one shows.
    std::optional<bool> RequestInterstitial() {
        // Three outcomes stay apart: empty means that the callback never ran, false a refusal,
        // true an ad. An empty optional is not equal to false, so a request left unanswered fails
        // a check for false as well.
        std::optional<bool> answer;
        ads->ShowInterstitial("test", [&](bool shown) { answer = shown; });
        if (SimulatedAdNetwork::IsShowing()) {
            tf::Ref<TestAdOverlay> overlay = tf::FindObjectOfType<TestAdOverlay>();
            // The extra 0.05 s, three frames at 60 a second, puts the Close after the network's
            // close delay. The overlay reference is tested again afterwards because frames have
            // run since it was found.
            runner.RunFor(SimulatedAdNetwork::Settings().interstitialCloseDelay + 0.05f);
            if (overlay) overlay->Close();
        }
        // Read after the close, so an answer is caught whether it comes when the ad appears or
        // when it ends.
        return answer;
    }
    // Declared before the log, so the capture is destroyed first, while the engine is still up.
    // Both exist before the constructor body uses them.
    tf::EngineRunner runner;
    tf::LogCapture log;
    Advertisement* ads = nullptr;
};

TEST(Advertisement, AFirstSessionGetsNoInterstitialBefore180Seconds) {
    AdsRig rig(1);
    // The second argument caps the run in frames: 60 x 200 is 200 s at 60 frames a second, enough
    // to reach 179 s.
    rig.runner.RunUntil([] { return tf::Time::time() >= 179.0f; }, 60 * 200);
    // An ad is loaded, so the refusal that follows comes from the clock and not from an empty
    // network.
    ASSERT_TRUE(rig.ads->IsInterstitialAvailable());
    EXPECT_EQ(rig.RequestInterstitial(), false);
    EXPECT_EQ(rig.log.Count(tf::LogLevel::Info, "[Interstitial] Show"), 0);
    rig.runner.RunUntil([] { return tf::Time::time() >= 180.0f; }, 60 * 2);
    EXPECT_EQ(rig.RequestInterstitial(), true);
    EXPECT_EQ(rig.log.Count(tf::LogLevel::Info, "[Interstitial] Show -> PLACEMENT test"), 1);
}

TEST(Advertisement, LaterSessionsAndVetoes) {
    AdsRig rig(2);
    rig.runner.RunFor(Advertisement::_interEvery + 0.5f);
    int allowed = 0;
    // The counter drops with every question. At 0 the answer is no; set to 1, the first question
    // gets a yes and later ones a no.
    rig.ads->CanPlayInterstitial = [&] { return allowed-- > 0; };
    EXPECT_EQ(rig.RequestInterstitial(), false) << "vetoed";
    allowed = 1;
    EXPECT_EQ(rig.RequestInterstitial(), true) << "the 180 s rule is for the first session only";
    EXPECT_EQ(rig.RequestInterstitial(), false) << "the next one is still loading";
}

// Whether an interstitial appears on the screen (the test network's overlay) for a request made
// `at` seconds of game time after start-up, with a publisher delay of `delay` s.
TEST(Advertisement, InterstitialsWaitThePublisherDelayAfterStartUpAndAfterEachAd) {
    struct Case { int delay; float at; bool shows; };
    // With a delay of 30 a request is refused at 29.5 s and served at 30.5 s. With 45 the same
    // 30.5 s is too early and 45.5 s is enough. With 0 there is no wait, so 2.5 s will do.
    const Case cases[] = {{30, 2.5f, false}, {30, 29.5f, false}, {30, 30.5f, true}, {45, 30.5f, false},
                          {45, 45.5f, true},  {0, 2.5f, true}};
    for (const Case& c : cases) {
        // Each case needs its own rig, because `at` is absolute game time: after the case at 45.5
        // s, a request at 2.5 s is only possible on a clock that has started again.
        AdsRig rig(2);
        auto constants = tf::Resources::Load<MorvalenTools::Sdk::MorvalenConstants>(Advertisement::CONSTANTS_RESOURCE);
        ASSERT_NE(constants, nullptr);
        constants->InterstitialDelay = c.delay;
        rig.ads->Initialize(true);  // reads the constants again and restarts the clock at 0 + a frame
        rig.runner.RunUntil([&] { return tf::Time::time() >= c.at; }, 60 * 60);
        ASSERT_TRUE(rig.ads->IsInterstitialAvailable());
        std::optional<bool> answer;
        rig.ads->ShowInterstitial("test", [&](bool shown) { answer = shown; });
        EXPECT_EQ(tf::FindObjectOfType<TestAdOverlay>() != nullptr, c.shows) << "delay " << c.delay << ", at " << c.at;
        if (!c.shows) {
            EXPECT_EQ(answer, false);
            EXPECT_EQ(rig.log.Count(tf::LogLevel::Info, "[Interstitial] Too soon -> PLACEMENT test"), 1);
        }
        // Puts the usual value back, so the edited constants do not carry this case's delay into
        // whatever loads them next.
        constants->InterstitialDelay = 30;
    }
}

TEST(Advertisement, AnAdsEndAndARegainedFocusEachRestartTheDelay) {
    AdsRig rig(2);
    const float delay = static_cast<float>(rig.ads->MorvalenInterstitialDelay());
    // The runs below subtract `settle`, and once 2 s more, from the delay, so it has to be long
    // enough to leave a positive time.
    ASSERT_GT(delay, 10);
    // A request with an interstitial loaded; then the time for the next one to load (`settle` s in all).
    const float settle = SimulatedAdNetwork::Settings().loadDelay + 1.5f;
    // The check that an ad is ready makes a false result mean pacing. The time for the next load
    // is spent inside the helper, so each call also moves the clock by `settle`.
    auto shows = [&] {
        EXPECT_TRUE(SimulatedAdNetwork::IsReady(MorvalenTools::Sdk::AdFormat::Interstitial));
        const bool shown = rig.RequestInterstitial() == true;
        rig.runner.RunFor(settle);
        return shown;
    };
    rig.runner.RunFor(delay + 0.5f);
    ASSERT_TRUE(shows());
    EXPECT_FALSE(shows()) << "the last ad ended a moment ago";
    // With a delay of 30 and a `settle` of 3, the next request comes 3 + 3 + 27 = 33 s after the
    // ad's end. The refused request in between must not have restarted the wait.
    rig.runner.RunFor(delay - settle);
    EXPECT_TRUE(shows());

    // The player leaves the game when the delay is nearly over, and comes back: the wait starts again.
    rig.runner.RunFor(delay - settle - 2);
    // The last ad ended `delay` - 2 s ago at this point: `settle` passed inside the helper and the
    // rest in the run above.
    rig.runner.InjectFocus(false);
    rig.runner.RunFrames(10);
    rig.runner.InjectFocus(true);
    // These 3 s take the time since the last ad past the delay, by 1 s even without the frames out
    // of focus. Only the regained focus can explain the refusal below.
    rig.runner.RunFor(3);
    EXPECT_FALSE(shows()) << "only 3 s since the player came back";
    rig.runner.RunFor(delay - settle);
    EXPECT_TRUE(shows());
}

TEST(Advertisement, AUaBuildShowsNoBannerNorInterstitialButRewardedVideos) {
    AdsRig rig(2);
    // Build type 1 also turns off the log that the rig had switched on.
    rig.ads->ApplyBuildType(1);
    EXPECT_TRUE(rig.ads->DebugNoAds());
    EXPECT_FALSE(rig.ads->_debugEnableLog);
    rig.runner.RunFor(2.5f);
    // Forced, so the missing banner cannot be put down to the rule that skips repeated unforced
    // requests.
    rig.ads->ShowBanner(true);
    EXPECT_FALSE(rig.ads->IsBannerDisplayed());
    EXPECT_FALSE(SimulatedAdNetwork::IsBannerRequested());
    EXPECT_EQ(rig.RequestInterstitial(), false);
    std::optional<bool> rewarded;
    rig.ads->ShowRewardedVideo("revive", [&](bool r) { rewarded = r; });
    ASSERT_NE(tf::FindObjectOfType<TestAdOverlay>(), nullptr);
    // The video runs for its full length before it is closed, and the reward is expected to be
    // true.
    rig.runner.RunFor(SimulatedAdNetwork::Settings().rewardedDuration + 0.1f);
    tf::FindObjectOfType<TestAdOverlay>()->Close();
    EXPECT_EQ(rewarded, true);
}

TEST(Advertisement, BuildTypesSetTheLogAndNoAdsSwitches) {
    AdsRig rig;
    struct Case { int type; bool log, noAds; };
    // The types are applied one after another to the same object, so each must write both
    // switches. Type 2, for example, has to clear the no-ads switch that type 1 set.
    for (Case c : {Case{0, true, false}, Case{1, false, true}, Case{2, false, false}, Case{3, false, false}}) {
        rig.ads->ApplyBuildType(c.type);
        EXPECT_EQ(rig.ads->_debugEnableLog, c.log) << c.type;
        EXPECT_EQ(rig.ads->DebugNoAds(), c.noAds) << c.type;
    }
    rig.ads->ApplyBuildType(7);  // unknown: the scene's values stay
    EXPECT_FALSE(rig.ads->_debugEnableLog);
    EXPECT_FALSE(rig.ads->DebugNoAds());
}

TEST(Advertisement, ABannerIsAskedForOnceUnlessForcedAndMovesTheSafeArea) {
    AdsRig rig;
    int displayed = 0, notDisplayed = 0;
    rig.ads->BannerDisplayed.Add([&] { ++displayed; });
    rig.ads->BannerNotDisplayed.Add([&] { ++notDisplayed; });
    // Of two unforced requests only the first reaches the network and the log. The forced one
    // further down goes through although the banner is already up, which makes two log lines and
    // two displayed events.
    rig.ads->ShowBanner(false);
    rig.ads->ShowBanner(false);
    const std::string show = "[VeskManager.Advertisement] [Banner] Show";
    EXPECT_EQ(Lines(rig.log, show), 1);
    rig.ads->ShowBanner(true);
    EXPECT_EQ(Lines(rig.log, show), 2);
    EXPECT_EQ(displayed, 2);
    EXPECT_FLOAT_EQ(MorvalenTools::MenuManager::SafeArea::adsHeight, Advertisement::GetAdHeight(-1));
    EXPECT_FLOAT_EQ(SimulatedAdNetwork::BannerBackgroundSize(), Advertisement::GetAdHeight(-1));
    rig.ads->HideBanner();
    // The second hide finds no banner up, so it adds neither a log line nor an event.
    rig.ads->HideBanner();
    EXPECT_EQ(Lines(rig.log, "[VeskManager.Advertisement] [Banner] Hide"), 1);
    EXPECT_EQ(notDisplayed, 1);
    EXPECT_FLOAT_EQ(MorvalenTools::MenuManager::SafeArea::adsHeight, 0);
}

TEST(Advertisement, TheBannerHeightFollowsDpiDeviceAndSafeArea) {
    tf::EngineRunner runner;
    struct Case { float dpi; bool tablet; float forced; float bottomInset; float expected; };
    // The height is points x dpi / 160 plus the bottom inset, with 62 points on a phone and 90 on
    // a tablet. At 320 dpi that gives 62 x 2 = 124 and 90 x 2 = 180. A forced 50 replaces the
    // points and gives 100, a negative one means not forced, and an inset of 30 makes 124 + 30 =
    // 154.
    const Case cases[] = {
        {320, false, -1, 0, 124}, {160, false, -1, 0, 62}, {0, false, -1, 0, 62},  // no dpi counts as 160
        {320, true, -1, 0, 180},  {320, false, 50, 0, 100}, {320, false, -1, 30, 154},
    };
    for (const Case& c : cases) {
        tf::Screen::SetResolution(1080, 1920, c.dpi);
        tf::Screen::SetSafeAreaInsets(0, c.bottomInset, 0, 0);
        Advertisement::IsTabletProvider = [&] { return c.tablet; };
        EXPECT_FLOAT_EQ(Advertisement::GetAdHeight(c.forced), c.expected) << c.dpi << " " << c.tablet << " " << c.forced;
    }
    // The provider refers to the loop's current case, which no longer exists here, so it must be
    // cleared before a height is asked for again.
    Advertisement::IsTabletProvider = nullptr;
    tf::Screen::SetSafeAreaInsets(0, 0, 0, 0);
}

TEST(Advertisement, AvailabilityEventsFireOnChangesOnly) {
    SimulatedAdNetwork::SetModeOverride(AdNetworkMode::Fill);
    tf::EngineRunner runner;
    // AdsRig is not used because it runs a frame in its constructor. Here the handlers are added
    // before the first frame, so no early event can be missed.
    Advertisement* ads = Advertisement::Instance();
    int available = 0, notAvailable = 0, rvAvailable = 0;
    ads->InterstitialAvailable.Add([&] { ++available; });
    ads->InterstitialNotAvailable.Add([&] { ++notAvailable; });
    ads->RewardedVideoAvailable.Add([&] { ++rvAvailable; });
    runner.RunFor(Advertisement::_interEvery + 0.5f);
    EXPECT_EQ(available, 1);
    EXPECT_EQ(rvAvailable, 1);
    EXPECT_EQ(notAvailable, 0);
    ads->ShowInterstitial("test", nullptr);
    // No frame has run since the request, so the event is raised inside ShowInterstitial itself.
    EXPECT_EQ(notAvailable, 1) << "used up";
    runner.RunFor(2);
    tf::FindObjectOfType<TestAdOverlay>()->Close();
    // Leaves time for the next interstitial to load, which raises the available event a second
    // time.
    runner.RunFor(4);
    EXPECT_EQ(available, 2);
    EXPECT_EQ(notAvailable, 1);
    SimulatedAdNetwork::SetModeOverride(std::nullopt);
}

TEST(Advertisement, TheBannerBackgroundLoopFindsItOrTimesOut) {
    AdsRig rig;
    rig.ads->SetBannerBkgHeight(50);
    // The search gives up after 10 s: nothing is logged at 9.9 s, and the error is there at 10.2
    // s.
    rig.runner.RunFor(9.9f);
    EXPECT_EQ(rig.log.Count(tf::LogLevel::Error), 0);
    rig.runner.RunFor(0.3f);
    EXPECT_TRUE(rig.log.Contains(tf::LogLevel::Error, "[BANNER] Time out, cant find banner bkg"));
    // The network has the new size even though the background object was never found.
    EXPECT_FLOAT_EQ(SimulatedAdNetwork::BannerBackgroundSize(), Advertisement::GetAdHeight(50));

    // Drops the first search's error, so the count of 0 at the end speaks for the second search
    // alone.
    rig.log.Clear();
    rig.ads->SetBannerBkgHeight(20);
    rig.runner.RunFor(1);
    tf::GameObject::Create(Advertisement::BANNER_BACKGROUND_NAME);
    // 13 s after the second search began, well past its limit, a missing error means that the
    // object created at 1 s ended it.
    rig.runner.RunFor(12);
    EXPECT_EQ(rig.log.Count(tf::LogLevel::Error), 0);
}

TEST(Advertisement, ForceHideEndsAfterFiveSecondsAndAShowStopsIt) {
    AdsRig rig;
    int ended = 0;
    rig.ads->ForceHideBanner([&] { ++ended; });
    rig.runner.RunFor(4.9f);
    EXPECT_EQ(ended, 0);
    rig.runner.RunFor(0.3f);
    EXPECT_EQ(ended, 1);
    rig.ads->ForceHideBanner([&] { ++ended; });
    // Showing the banner cancels the running hide and drops its callback. The 6 s that follow
    // exceed the 5 s limit, yet `ended` stays at 1.
    rig.ads->ShowBanner(false);
    rig.runner.RunFor(6);
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(SimulatedAdNetwork::IsBannerRequested());
}

// A rewarded-video button on its own, with no video needed (free mode) or no network (simulated).
TEST(RewardedVideoButton, FreeModeRewardsAtOnceAndNoInternetNeverReadies) {
    AdsRig rig;
    auto make = [](const char* name) {
        tf::GameObject* go = tf::GameObject::Create(name);
        // Kept inactive while it is put together, so the button wakes only after its child objects
        // and simulation flags are set.
        go->SetActive(false);
        go->AddComponent<tf::RectTransform>();
        go->AddComponent<tf::Button>();
        auto* rv = go->AddComponent<MorvalenTools::Menus::Buttons::RewardedVideoButton>();
        rv->_clickHaptic = MorvalenTools::Menus::Buttons::MenuButton::NO_HAPTIC;
        for (auto [ref, child] : {std::pair{&rv->_readyObject, "Ready"}, std::pair{&rv->_fetchingObject, "Fetching"},
                                   std::pair{&rv->_freeObject, "Free"}}) {
            tf::GameObject* c = tf::GameObject::Create(child);
            c->transform()->SetParent(go->transform(), false);
            *ref = c;
        }
        return rv;
    };
    auto* free = make("Free");
    free->_simulateFreeRvMode = true;
    free->gameObject()->SetActive(true);
    // No frame has run since the activation, so free mode has to be ready as soon as the button
    // wakes.
    EXPECT_TRUE(free->IsReady());
    EXPECT_TRUE(free->_freeObject->activeSelf());
    EXPECT_FALSE(free->_fetchingObject->activeSelf());
    int successes = 0;
    free->RvSuccessed.Add([&] { ++successes; });
    free->Button()->onClick.Invoke();
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(tf::FindObjectOfType<TestAdOverlay>(), nullptr);

    auto* offline = make("Offline");
    offline->_simulateNoInternet = true;
    offline->gameObject()->SetActive(true);
    rig.runner.RunFor(4);
    // The network does have a video by now, so the simulated lack of internet alone keeps the
    // button from being ready.
    ASSERT_TRUE(rig.ads->IsRewardedVideoAvailable());
    EXPECT_FALSE(offline->IsReady());
    EXPECT_TRUE(offline->_fetchingObject->activeSelf());
    EXPECT_FALSE(offline->IsInteractable());
    offline->_simulateNoInternet = false;
    // The button looks at its state again every CHECK_DELAY, so one such period and a little more
    // than a frame is enough to notice the change.
    rig.runner.RunFor(MorvalenTools::Menus::Buttons::RewardedVideoButton::CHECK_DELAY + 0.02f);
    EXPECT_TRUE(offline->IsReady());
    EXPECT_TRUE(offline->IsInteractable());
}

TEST(LoadingAdsBackground, TheCloseButtonCallsBackOnceAndTakesItDown) {
    tf::EngineRunner runner;
    tf::GameObject* go = tf::GameObject::Create("Blocker");
    // Starts inactive, so the check after Activate shows that the call itself turns the object on.
    go->SetActive(false);
    auto* button = go->AddComponent<tf::Button>();
    auto* background = go->AddComponent<MorvalenTools::VeskManager::LoadingAdsBackground>();
    background->_closeButton = button;
    int called = 0;
    background->Activate([&] { ++called; });
    EXPECT_TRUE(go->activeSelf());
    button->onClick.Invoke();
    EXPECT_EQ(called, 1);
    EXPECT_FALSE(go->activeSelf());
    // The click has already used up the callback, so another Close must not call it again.
    background->Close();
    EXPECT_EQ(called, 1);
}

TEST(AutoAdsMenu, CountsDownOnePerSecondAfterShowingThenHides) {
    tf::EngineRunner runner;
    // The manager has to exist and have run a frame before the menu instance is asked for.
    tf::GameObject::Create("MenuManager")->AddComponent<MorvalenTools::Menus::MenuManager>();
    runner.RunFrames(1);
    auto* menu = MorvalenTools::VeskManager::AutoAdsMenu::Instance();
    ASSERT_NE(menu, nullptr);
    menu->Init(3);
    EXPECT_EQ(menu->_timerText->text(), "3");
    menu->Show();
    ASSERT_TRUE(runner.RunUntil([&] { return menu->State() == MorvalenTools::Menus::Menu::States::Shown; }, 60));
    // With game time stopped, the countdown can only go on if it uses unscaled time.
    tf::Time::SetTimeScale(0);  // real time
    // 63 frames are 1.05 s, just past one tick, so the text goes from 3 to 2 and no further.
    runner.RunFrames(63);
    EXPECT_EQ(menu->_timerText->text(), "2");
    ASSERT_TRUE(runner.RunUntil([&] { return menu->State() == MorvalenTools::Menus::Menu::States::Hidden; }, 60 * 4));
    EXPECT_EQ(menu->Count(), 0);
    // Hiding keeps the menu object, so the same instance is there to be shown again.
    EXPECT_EQ(MorvalenTools::VeskManager::AutoAdsMenu::Instance(), menu);
}

}  // namespace
