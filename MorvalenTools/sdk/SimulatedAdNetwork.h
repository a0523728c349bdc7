// SimulatedAdNetwork: the ad network behind PublisherSdk's advertising calls in this build. It behaves
// like a mediation SDK: each format loads for a while after it is first asked for and after each
// showing, then fills or fails to fill (and tries again); an interstitial or a rewarded video is a
// full-screen test overlay (Prefabs/Ads/TestInterstitial, TestRewardedVideo) that the player closes;
// the banner is a strip (Prefabs/Ads/TestBanner) as high as the banner background size it was given.
// Its behaviour comes from Resources/AdNetworkSettings, or the --ads flag (SetModeOverride). Every
// step is logged with "[PublisherSdk]" and sent as an event to analytics.jsonl. Real time throughout,
// so a slowed or paused game does not slow the network. State lives for one engine run.
//   if (SimulatedAdNetwork::IsReady(AdFormat::Rewarded))
//       SimulatedAdNetwork::Show(AdFormat::Rewarded, "double_coins", [](bool completed) { ... });
#pragma once

#include "MorvalenTools/sdk/AdNetworkSettings.h"

#include <functional>
#include <optional>
#include <string>

namespace tf {
class GameObject;
}

namespace MorvalenTools::Sdk {

enum class AdFormat { Interstitial = 0, Rewarded = 1, Banner = 2 };

class SimulatedAdNetwork {
public:
    static constexpr const char* INTERSTITIAL_PREFAB = "Prefabs/Ads/TestInterstitial";
    static constexpr const char* REWARDED_PREFAB = "Prefabs/Ads/TestRewardedVideo";
    static constexpr const char* BANNER_PREFAB = "Prefabs/Ads/TestBanner";

    // Replaces the settings' mode for this process (the --ads flag); nothing goes back to the settings.
    static void SetModeOverride(std::optional<AdNetworkMode> mode);
    static AdNetworkMode Mode();
    static const AdNetworkSettings& Settings();

    // Whether an ad of the format is loaded and can be shown now; starts its first load.
    static bool IsReady(AdFormat format);
    // Shows a loaded interstitial or rewarded video. `onEnd` is called once when the overlay closes:
    // with true for an interstitial seen, and for a rewarded video watched to the end; with false at
    // once when nothing can be shown (not loaded, another ad on screen, no overlay template).
    static void Show(AdFormat format, const std::string& placement, std::function<void(bool)> onEnd);
    static bool IsShowing();

    static void ShowBanner();
    static void HideBanner();
    // The banner strip exists (it shows the test ad once its load has filled).
    static bool IsBannerRequested();
    static void SetBannerBackgroundSize(float pixels);
    static float BannerBackgroundSize();

    static void NotifyRewardedOpportunity(const std::string& placement);
    static void ShowTestSuite();

    // Called by the overlay when the player closes it.
    static void OverlayClosed(AdFormat format, bool completed);
    static const char* FormatName(AdFormat format);

private:
    static tf::GameObject* Spawn(const char* prefab);
    static void StartLoad(AdFormat format);
};

}  // namespace MorvalenTools::Sdk
