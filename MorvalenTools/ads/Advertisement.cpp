/*
 * Puts the publisher SDK's ads behind one service that decides when they may show and tells the
 * game what happened. A polling coroutine, started by Initialize, and the show calls themselves
 * refresh cached availability flags and raise events when these change. When an interstitial or a
 * rewarded video ends, LastAdsAt is stamped, and the interstitial pacing reads it back. Showing or
 * hiding the banner goes through UpdateSafeArea, which passes the new height to SafeArea, while
 * Update follows later changes of the bottom inset.
 */
#include "MorvalenTools/ads/Advertisement.h"

#include "MorvalenTools/MenuManager/SafeArea.h"
#include "MorvalenTools/sdk/MorvalenConstants.h"
#include "MorvalenTools/sdk/PublisherSdk.h"
#include "MorvalenTools/sdk/SimulatedAdNetwork.h"
#include "engine/app/EngineLoop.h"
#include "engine/assets/BuildSettings.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/debug/DebugPanel.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/reflect/TypeRegistry.h"

namespace MorvalenTools::VeskManager {

TF_REGISTER_TYPE(Advertisement, "Advertisement", "MorvalenTools.VeskManager.Advertisement");

using Sdk::PublisherSdk;

namespace {
// The game installs its providers at every boot, so none outlives its run.
[[maybe_unused]] const bool kReset = (tf::EngineLoop::AtShutdown([] {
    Advertisement::LastAdsAt = 0;
    Advertisement::SessionCountProvider = nullptr;
    Advertisement::DownscaleProvider = nullptr;
    Advertisement::IsTabletProvider = nullptr;
}), true);
constexpr const char* DEBUG_SECTION = "Ads";
// The one clock of the service: game time, which the frame loop advances (fixed steps headless).
double Now() { return tf::Time::timeAsDouble(); }
}  // namespace

void Advertisement::Log(const std::string& message) const {
    if (_debugEnableLog) tf::Log::Info("[VeskManager.Advertisement] " + message);
}

// Overwrites the authored log and no-ads switches; an unknown build type leaves them as they were.
void Advertisement::ApplyBuildType(int buildType) {
    switch (buildType) {
    case 0: _debugEnableLog = true; _debugNoAds = false; break;   // Development
    case 1: _debugEnableLog = false; _debugNoAds = true; break;   // UA
    case 2:                                                       // SoftLaunch
    case 3: _debugEnableLog = false; _debugNoAds = false; break;  // Launch
    default: break;
    }
}

void Advertisement::Awake() {
    Singleton<Advertisement>::Awake();
    tf::Log::Info("[Advertisement] Awake");
    // Applied before the network check, so that a network in Off mode wins over a build type that
    // clears _debugNoAds.
    if (tf::Resources::Exists("BuildSettings"))
        if (auto settings = tf::Resources::Load<tf::BuildSettings>("BuildSettings")) ApplyBuildType(settings->buildType);
    // A network switched off shows no banner and no interstitial; the safe area stays whole.
    if (Sdk::SimulatedAdNetwork::Mode() == Sdk::AdNetworkMode::Off) _debugNoAds = true;
}

void Advertisement::Start() {
    if (_autoInitAtStart) Initialize(false);
}

void Advertisement::OnDestroy() {
    // The debug entries capture this object and a pointer to its _debugNoAds, so they must go
    // before it does.
    tf::Debug::RemoveOwner(this);
    Singleton<Advertisement>::OnDestroy();
}

void Advertisement::OnApplicationFocus(bool focus) {
    // Coming back to the game restarts the interstitial delay, as if an ad had just ended.
    if (focus) LastAdsAt = Now();
}

void Advertisement::Initialize(bool force) {
    // A repeated call does nothing unless forced; a forced one rebuilds the debug entries, rereads
    // the delay, restamps LastAdsAt and restarts polling.
    if (_isInitialised && !force) return;
    _isInitialised = true;
    // Clears the entries of an earlier run first, or a forced call would list each button twice.
    tf::Debug::RemoveOwner(this);
    tf::Debug::AddButton(DEBUG_SECTION, "Show interstitial", [this] { ShowInterstitial("debug", nullptr); }, this);
    tf::Debug::AddButton(DEBUG_SECTION, "Show rewarded video", [this] { ShowRewardedVideo("debug", nullptr); }, this);
    tf::Debug::AddButton(DEBUG_SECTION, "Toggle banner", [this] { _isBannerDisplayed ? HideBanner() : ShowBanner(false); }, this);
    tf::Debug::AddToggle(DEBUG_SECTION, "No ads", &_debugNoAds, this);
    tf::Debug::AddButton(DEBUG_SECTION, "Test suite", [this] { ShowAdsIntegration(); }, this);
    _morvalenInterstitialDelay = _interEvery;
    if (tf::Resources::Exists(CONSTANTS_RESOURCE))
        if (auto constants = tf::Resources::Load<Sdk::MorvalenConstants>(CONSTANTS_RESOURCE))
            _morvalenInterstitialDelay = constants->InterstitialDelay;
    // Start-up counts as an ad: initialised at 10 s with a delay of 30, the first interstitial can
    // come at 40 s.
    LastAdsAt = Now();
    _lastCheckTime = static_cast<float>(Now());
    // Stops the old loop so that a forced call does not leave two of them polling.
    if (_availabilityLoop) StopCoroutine(_availabilityLoop);
    _availabilityLoop = StartCoroutine(AvailabilityLoop());
}

tf::Routine Advertisement::AvailabilityLoop() {
    for (;;) {
        CheckInterstitialAvailability();
        CheckRewardedAvailability();
        // The period is read again each round, so a changed value applies from the next wait.
        co_await tf::Wait::Seconds(_checkAdsAvailabilityEvery);
    }
}

void Advertisement::CheckInterstitialAvailability() {
    const bool available = PublisherSdk::IsInterstitialReady();
    // The flag starts false, so a format that is unavailable from the beginning raises no event.
    if (available == _isInterstitialAvailable) return;
    // Stored before the event, so a listener that reads the flag or triggers another check sees
    // the new state and the event is not raised twice.
    _isInterstitialAvailable = available;
    Log(available ? "[Interstitial] Available" : "[Interstitial] Not Available");
    (available ? InterstitialAvailable : InterstitialNotAvailable).Invoke();
}

void Advertisement::CheckRewardedAvailability() {
    const bool available = PublisherSdk::IsRewardedVideoAvailable();
    if (available == _isRewardedVideoAvailable) return;
    _isRewardedVideoAvailable = available;
    Log(available ? "[Rewarded] Available" : "[Rewarded] Not Available");
    (available ? RewardedVideoAvailable : RewardedVideoNotAvailable).Invoke();
}

// Asks the SDK directly, so the answer can be newer than the cached flag and the last event.
bool Advertisement::IsRewardedVideoAvailable() { return PublisherSdk::IsRewardedVideoAvailable(); }

bool Advertisement::InterstitialPacingAllows() const {
    const double now = Now();
    const int sessions = SessionCountProvider ? SessionCountProvider() : 0;
    // Compares game time itself, not the time since the last ad. In a first session with LastAdsAt
    // 170 and a delay of 30, 179 s fails here, 180 s passes here but fails the delay, and 200 s is
    // allowed.
    if (sessions == 1 && now < _firstInterEver) return false;
    return now - LastAdsAt >= _morvalenInterstitialDelay;
}

void Advertisement::ShowInterstitial(const std::string& placement, std::function<void(bool)> callback) {
    // The cached flag may be as old as one polling period, so it is refreshed before the decision.
    CheckInterstitialAvailability();
    const bool paced = InterstitialPacingAllows();
    if (!paced) Log("[Interstitial] Too soon -> PLACEMENT " + placement);
    // The veto comes last, so the game is asked only when nothing else has refused.
    const bool allowed = paced && !_debugNoAds && _isInterstitialAvailable && (!CanPlayInterstitial || CanPlayInterstitial());
    if (!allowed) {
        if (callback) callback(false);
        return;
    }
    // Raised before the SDK call, so listeners hear Shown before Hidden even if the SDK answers at
    // once.
    InterstitialShown.Invoke();
    Log("[Interstitial] Show -> PLACEMENT " + placement);
    tf::Ref<Advertisement> self(this);
    // Shared, so copies of the SDK callback hold the same function; whichever runs first takes it
    // and leaves null for the others.
    auto once = std::make_shared<std::function<void(bool)>>(std::move(callback));
    PublisherSdk::ShowInterstitial(placement, [self, placement, once](bool reallyShown) {
        if (!self) return;
        self->Log("[Interstitial] Completed -> PLACEMENT " + placement);
        // Stamped before the events, so a listener asking about pacing already gets the new delay.
        LastAdsAt = Now();
        self->InterstitialHidden.Invoke();
        if (reallyShown) self->InterstitialReallyHidden.Invoke();
        auto cb = std::move(*once);
        *once = nullptr;
        // Called last, with the stored function already emptied, so the caller may start another
        // ad from here.
        if (cb) cb(true);
    });
    CheckInterstitialAvailability();  // it was used up
}

// Unlike interstitials, this asks neither the pacing, the veto nor the no-ads switch: SDK
// availability alone decides.
void Advertisement::ShowRewardedVideo(const std::string& placement, std::function<void(bool)> callback) {
    CheckRewardedAvailability();
    if (!_isRewardedVideoAvailable) {
        if (callback) callback(false);
        return;
    }
    Log("[Rewarded] Show -> PLACEMENT " + placement);
    tf::Ref<Advertisement> self(this);
    auto once = std::make_shared<std::function<void(bool)>>(std::move(callback));
    // Lets the code after the SDK call see whether the answer came during it.
    auto ended = std::make_shared<bool>(false);
    PublisherSdk::ShowRewardedVideo(placement, [self, placement, once, ended](bool completed) {
        *ended = true;
        if (!self) return;
        self->Log((completed ? "[Rewarded] Completed -> PLACEMENT " : "[Rewarded] Cancelled -> PLACEMENT ") + placement);
        // A rewarded video, completed or cancelled, also restarts the interstitial delay.
        LastAdsAt = Now();
        self->RewardedHidden.Invoke();
        if (completed) self->RewardedReallyHidden.Invoke();
        auto cb = std::move(*once);
        *once = nullptr;
        if (cb) cb(completed);
    });
    // An SDK that could not show after all has already answered through the callback.
    if (!*ended) RewardedShown.Invoke();
    CheckRewardedAvailability();
}

void Advertisement::ProposeRewardedVideo(const std::string& placement) {
    Log("[Rewarded] Propose -> PLACEMENT " + placement);
    PublisherSdk::NotifyRewardedOpportunity(placement);
}

void Advertisement::StopForceHide() {
    if (_forceHideLoop) StopCoroutine(_forceHideLoop);
    _forceHideLoop = {};
}

void Advertisement::ShowBanner(bool force) {
    // A running force-hide loop would take the banner down again at its next step, so it stops
    // first.
    StopForceHide();
    // With force, a banner already displayed is sent to the SDK again and its height recomputed.
    if (_debugNoAds || (!force && _isBannerDisplayed)) return;
    Log("[Banner] Show");
    PublisherSdk::ShowBanner();
    // Must be set before UpdateSafeArea, which picks the height from this flag.
    _isBannerDisplayed = true;
    UpdateSafeArea();
}

void Advertisement::HideBanner() {
    StopForceHide();
    if (_debugNoAds || !_isBannerDisplayed) return;
    Log("[Banner] Hide");
    PublisherSdk::HideBanner();
    _isBannerDisplayed = false;
    UpdateSafeArea();
}

void Advertisement::Update() {
    // The insets may change while the banner shows (the phone turned, the browser's bars): the banner
    // keeps standing on the bottom one.
    if (!_isBannerDisplayed || tf::Screen::safeArea().y == _bannerInset) return;
    // Updates the sizes without UpdateSafeArea, so BannerDisplayed is not raised again for a mere
    // inset change.
    _bannerInset = tf::Screen::safeArea().y;
    const float height = GetAdHeight(-1);
    PublisherSdk::SetBannerBackgroundSize(height);
    MenuManager::SafeArea::AdsHeightChanged(height);
}

void Advertisement::UpdateSafeArea() {
    float height = 0;
    // Remembered here so that Update does not repeat the work on the next frame.
    _bannerInset = tf::Screen::safeArea().y;
    if (_isBannerDisplayed) {
        Log("[Banner] Shown");
        BannerDisplayed.Invoke();
        height = GetAdHeight(-1);
        PublisherSdk::SetBannerBackgroundSize(height);
    } else {
        Log("[Banner] Hidden");
        BannerNotDisplayed.Invoke();
    }
    // Comes after the event, so banner listeners run before the safe area learns the new height; a
    // hidden banner sends 0.
    MenuManager::SafeArea::AdsHeightChanged(height);
}

float Advertisement::GetAdHeight(float forcedHeight) {
    const float dpi = tf::Screen::dpi() > 0 ? tf::Screen::dpi() : 160.0f;
    const float downscale = DownscaleProvider ? DownscaleProvider() : 1.0f;
    const bool tablet = IsTabletProvider && IsTabletProvider();
    const float dp = forcedHeight >= 0 ? forcedHeight : (tablet ? TABLET_BANNER_HEIGHT : PHONE_BANNER_HEIGHT);
    // The inset is already in pixels and is not scaled. A phone at 320 dpi, downscale 0.5 and
    // inset 40 gives 0.5 * 320 / 160 * 62 + 40 = 102.
    return downscale * dpi / 160.0f * dp + tf::Screen::safeArea().y;
}

void Advertisement::SetBannerBkgHeight(float value) {
    // One loop at a time, so the latest value wins.
    if (_bannerBkgLoop) StopCoroutine(_bannerBkgLoop);
    _bannerBkgLoop = StartCoroutine(BannerBkgLoop(value));
}

tf::Routine Advertisement::BannerBkgLoop(float value) {
    float timer = 0;
    while (timer < BANNER_BKG_TIME_OUT) {
        // Sent again each round, about 50 times at most, until the background object is found in
        // the scene.
        PublisherSdk::SetBannerBackgroundSize(GetAdHeight(value));
        if (tf::GameObject::Find(BANNER_BACKGROUND_NAME)) co_return;
        co_await tf::Wait::RealSeconds(BANNER_BKG_PERIOD);
        timer += BANNER_BKG_PERIOD;
    }
    tf::Log::Error("[BANNER] Time out, cant find banner bkg");
}

void Advertisement::ForceHideBanner(std::function<void()> endCallback) {
    StopForceHide();
    _forceHideLoop = StartCoroutine(ForceHideLoop(std::move(endCallback)));
}

tf::Routine Advertisement::ForceHideLoop(std::function<void()> endCallback) {
    float timer = 0;
    while (timer < FORCE_HIDE_DURATION) {
        // Repeated for about five seconds, so a banner that appears late in that time is hidden at
        // the next step.
        PublisherSdk::HideBanner();
        co_await tf::Wait::Seconds(FORCE_HIDE_PERIOD);
        timer += FORCE_HIDE_PERIOD;
    }
    // Reached only when the loop runs its full length; ShowBanner, HideBanner or a new
    // ForceHideBanner stops it before this call.
    if (endCallback) endCallback();
}

void Advertisement::ShowAdsIntegration() { PublisherSdk::ShowAdsTestSuite(); }

}  // namespace MorvalenTools::VeskManager
