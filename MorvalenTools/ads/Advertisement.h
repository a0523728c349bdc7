// Advertisement: the game's one door to advertising, wrapping the publisher SDK's ads. It polls which
// formats are available (raising the *Available / *NotAvailable events only on a change), shows
// interstitials and rewarded videos by placement with logging and a completion callback called once,
// paces interstitials (none within the publisher's delay of the last ad, of start-up or of the player's
// return to the game; none for new players in their first 180 s), and shows and hides the banner,
// telling SafeArea how much of the bottom of the screen it takes. Its clock is game time.
//   Advertisement::Instance()->ShowInterstitial("level_end", [](bool shown) { Continue(); });
//   Advertisement::Instance()->ShowRewardedVideo("double_coins", [](bool rewarded) { if (rewarded) ...; });
//   Advertisement::Instance()->ShowBanner(false);
// A singleton kept across scenes; it initialises itself on its first frame. What only the game knows
// (the session count, the screen's downscale and whether it is a tablet) comes through the static
// providers, which the game sets at boot.
#pragma once

#include "MorvalenTools/core/Singleton.h"
#include "engine/core/Event.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/routine/Routine.h"

#include <functional>
#include <string>

namespace MorvalenTools::VeskManager {

class Advertisement final : public Core::DesignPatterns::Singleton<Advertisement> {
public:
    static constexpr float FORCE_HIDE_PERIOD = 0.2f;
    static constexpr float FORCE_HIDE_DURATION = 5.0f;
    static constexpr float BANNER_BKG_PERIOD = 0.2f;
    static constexpr float BANNER_BKG_TIME_OUT = 10.0f;
    static constexpr float PHONE_BANNER_HEIGHT = 62;
    static constexpr float TABLET_BANNER_HEIGHT = 90;
    static constexpr const char* BANNER_BACKGROUND_NAME = "BannerBackground";
    static constexpr const char* CONSTANTS_RESOURCE = "MorvalenConstants";

    // The running service, if any; never makes one.
    static Advertisement* Existing() { return Registered(); }

    // Authored (scene).
    bool _disableAllAdsInEditor = false;
    bool _autoInitAtStart = true;
    float _checkAdsAvailabilityEvery = 1;
    bool _debugEnableLog = true;
    bool _debugShowDebugger = false;
    bool _debugNoAds = false;
    // Reserved for automatic ads: no logic in this build.
    bool _autoAds = false, _autoAdsDisplayed = false, _isCountdownStarted = false;

    template <class V> void Fields(V& v) {
        v("_disableAllAdsInEditor", _disableAllAdsInEditor); v("_autoInitAtStart", _autoInitAtStart);
        v("_checkAdsAvailabilityEvery", _checkAdsAvailabilityEvery); v("_debugEnableLog", _debugEnableLog);
        v("_debugShowDebugger", _debugShowDebugger); v("_debugNoAds", _debugNoAds); v("_autoAds", _autoAds);
    }
    TF_VISIT_FIELDS

    // Pacing, for the process. LastAdsAt: game time of the last ad's end, of initialisation or of
    // regained focus. _interEvery: the seconds that must pass after it before an interstitial, unless
    // the publisher's constants give their own InterstitialDelay.
    static inline double LastAdsAt = 0;
    static inline int _interEvery = 30;
    static inline int _firstInterEver = 180;

    // The game's facts, for one engine run; unset, a run counts as a later session on a phone at full
    // resolution.
    static inline std::function<int()> SessionCountProvider;
    static inline std::function<float()> DownscaleProvider;
    static inline std::function<bool()> IsTabletProvider;

    // Optional veto on interstitials.
    std::function<bool()> CanPlayInterstitial;

    tf::Event<> BannerDisplayed, BannerNotDisplayed;
    tf::Event<> InterstitialAvailable, InterstitialNotAvailable, InterstitialShown, InterstitialHidden,
        InterstitialReallyHidden;
    tf::Event<> RewardedVideoAvailable, RewardedVideoNotAvailable, RewardedShown, RewardedHidden, RewardedReallyHidden;

    void Initialize(bool force = false);
    void ShowInterstitial(const std::string& placement, std::function<void(bool shown)> callback);
    void ShowRewardedVideo(const std::string& placement, std::function<void(bool rewarded)> callback);
    void ProposeRewardedVideo(const std::string& placement);
    void ShowBanner(bool force = false);
    void HideBanner();
    void ForceHideBanner(std::function<void()> endCallback);
    void SetBannerBkgHeight(float value);
    void ShowAdsIntegration();

    bool IsInitialised() const { return _isInitialised; }
    bool IsBannerDisplayed() const { return _isBannerDisplayed; }
    bool IsInterstitialAvailable() const { return _isInterstitialAvailable; }
    bool IsRewardedVideoAvailable();
    bool DebugNoAds() const { return _debugNoAds; }
    // The seconds that must pass after LastAdsAt before an interstitial shows.
    int MorvalenInterstitialDelay() const { return _morvalenInterstitialDelay; }
    // Whether the pacing rules (the delay since LastAdsAt, the first session's first 180 s) let an
    // interstitial show now; availability, vetoes and the no-ads switch are not asked.
    bool InterstitialPacingAllows() const;
    float LastCheckTime() const { return _lastCheckTime; }

    // Banner height in pixels: `forcedHeight` dp when not negative, else the phone or tablet default.
    static float GetAdHeight(float forcedHeight);
    // The build type's log and no-ads switches (Development 0, UA 1, SoftLaunch 2, Launch 3).
    void ApplyBuildType(int buildType);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focus) override;
    void Update() override;

private:
    void Log(const std::string& message) const;
    tf::Routine AvailabilityLoop();
    tf::Routine ForceHideLoop(std::function<void()> endCallback);
    tf::Routine BannerBkgLoop(float value);
    void CheckInterstitialAvailability();
    void CheckRewardedAvailability();
    void UpdateSafeArea();
    void StopForceHide();

    bool _isBannerDisplayed = false;
    float _bannerInset = 0;  // the bottom inset the banner's height was taken with
    bool _isInterstitialAvailable = false;
    bool _isRewardedVideoAvailable = false;
    float _lastCheckTime = 0;
    int _morvalenInterstitialDelay = _interEvery;
    bool _isInitialised = false;
    tf::RoutineHandle _availabilityLoop{}, _forceHideLoop{}, _bannerBkgLoop{};
};

}  // namespace MorvalenTools::VeskManager
