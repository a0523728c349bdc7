/*
 * Simulates an ad network by comparing clock times when it is asked, with no update loop of its
 * own. IsReady starts a format's first load and completes it once its time has come; Show uses up
 * the loaded ad and puts up an overlay; OverlayClosed removes that overlay, starts the next load
 * and calls the end callback. All formats share one State with a single overlay slot, so only one
 * full-screen ad can run at a time. The banner stands apart from this cycle and needs no load.
 */
#include "MorvalenTools/sdk/SimulatedAdNetwork.h"

#include "MorvalenTools/sdk/PublisherSdk.h"
#include "MorvalenTools/sdk/TestAdOverlay.h"
#include "engine/app/EngineLoop.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentCheck.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "engine/scene/Scene.h"

#include <array>
#include <limits>
#include <fmt/format.h>

namespace MorvalenTools::Sdk {

namespace {
// The network shows these templates; without one the ad it would show is silently never seen.
[[maybe_unused]] const bool kTemplates =
    (tf::RequireContentFile(std::string(SimulatedAdNetwork::INTERSTITIAL_PREFAB) + ".prefab.json", "the test interstitial"),
     tf::RequireContentFile(std::string(SimulatedAdNetwork::REWARDED_PREFAB) + ".prefab.json", "the test rewarded video"),
     tf::RequireContentFile(std::string(SimulatedAdNetwork::BANNER_PREFAB) + ".prefab.json", "the test banner"), true);
}  // namespace

namespace {

// Moves from not started to loading to ready. Showing an ad clears `ready`, and closing it starts
// the next load.
struct FormatState {
    bool started = false;  // a first load was asked for
    bool ready = false;
    double readyAt = 0;    // real time the running load ends
};

// `formats` is indexed by the AdFormat value. `settingsTried` records that loading was attempted,
// whatever the result. `onEnd` and `placement` belong to the ad now on screen.
struct State {
    std::array<FormatState, 3> formats;
    std::shared_ptr<AdNetworkSettings> settings;
    bool settingsTried = false;
    tf::Ref<tf::GameObject> overlay;
    std::function<void(bool)> onEnd;
    std::string placement;
    tf::Ref<tf::GameObject> banner;
    float bannerSize = 0;
};

State& S() {
    static State state;
    static bool hooked = false;
    if (!hooked) {
        // Set before the hook is registered, so it is registered once. At shutdown the whole state
        // is replaced, which lets go of the settings, the object references and any pending
        // callback.
        hooked = true;
        tf::EngineLoop::AtShutdown([] { S() = State{}; });
    }
    return state;
}

// Kept outside State, so the shutdown reset does not clear it.
std::optional<AdNetworkMode> modeOverride;

// Unscaled time, since the delays in the settings are real seconds.
double Now() { return tf::Time::unscaledTimeAsDouble(); }
FormatState& F(AdFormat f) { return S().formats[static_cast<std::size_t>(f)]; }

}  // namespace

void SimulatedAdNetwork::SetModeOverride(std::optional<AdNetworkMode> mode) { modeOverride = mode; }

const AdNetworkSettings& SimulatedAdNetwork::Settings() {
    static const AdNetworkSettings defaults;
    State& s = S();
    // One attempt only: if the asset cannot be loaded, the built-in defaults serve from then on
    // and later calls do not try again.
    if (!s.settings && !s.settingsTried) {
        s.settingsTried = true;
        s.settings = tf::Resources::Load<AdNetworkSettings>("AdNetworkSettings");
    }
    return s.settings ? *s.settings : defaults;
}

AdNetworkMode SimulatedAdNetwork::Mode() {
    // The override wins over the asset. The range test keeps the cast within the enum: a mode of 7
    // in the file falls back to Fill.
    if (modeOverride) return *modeOverride;
    const int m = Settings().mode;
    return m >= 0 && m <= 3 ? static_cast<AdNetworkMode>(m) : AdNetworkMode::Fill;
}

const char* SimulatedAdNetwork::FormatName(AdFormat format) {
    switch (format) {
    case AdFormat::Interstitial: return "interstitial";
    case AdFormat::Rewarded: return "rewarded";
    case AdFormat::Banner: return "banner";
    }
    return "?";
}

void SimulatedAdNetwork::StartLoad(AdFormat format) {
    FormatState& f = F(format);
    f.started = true;
    f.ready = false;
    // Only the end time is stored. With the default delays, a load started at 100 s ends at 102 s,
    // or at 112 s in slow mode.
    f.readyAt = Now() + (Mode() == AdNetworkMode::Slow ? Settings().slowLoadDelay : Settings().loadDelay);
}

// Asking is what drives the load: the first call starts it, and a call at or after `readyAt`
// settles it. Until someone asks, no ad becomes ready and no event is sent.
bool SimulatedAdNetwork::IsReady(AdFormat format) {
    const AdNetworkMode mode = Mode();
    // Leaves before the state is touched, so no load starts while ads are off.
    if (mode == AdNetworkMode::Off) return false;
    FormatState& f = F(format);
    if (!f.started) StartLoad(format);
    if (!f.ready && Now() >= f.readyAt) {
        const char* name = FormatName(format);
        if (mode == AdNetworkMode::NoFill) {
            tf::Log::Info(fmt::format("[PublisherSdk] No fill for {}: retrying in {:g} s", name, Settings().retryDelay));
            PublisherSdk::AdEvent("ad_no_fill", {{"format", name}});
            // The retry counts from this call. Under constant polling with the defaults, a load
            // started at 0 s reports no fill at about 2, 7 and 12 s.
            f.readyAt = Now() + Settings().retryDelay;
        } else {
            f.ready = true;
            tf::Log::Info(fmt::format("[PublisherSdk] Loaded {}", name));
            PublisherSdk::AdEvent("ad_loaded", {{"format", name}});
        }
    }
    return f.ready;
}

tf::GameObject* SimulatedAdNetwork::Spawn(const char* prefab) {
    auto asset = tf::AssetDatabase::Load<tf::Prefab>(prefab);
    if (!asset) {
        tf::Log::Error(fmt::format("[PublisherSdk] No ad template {}", prefab));
        return nullptr;
    }
    tf::GameObject* go = tf::Instantiate(*asset);
    // Keeps the ad alive when the game changes scene.
    tf::DontDestroyOnLoad(go);
    return go;
}

// Either puts an overlay on screen and keeps `onEnd` for OverlayClosed, or calls it with false
// before returning. The ad counts as used only after the overlay is set up, so a missing template
// leaves it loaded.
void SimulatedAdNetwork::Show(AdFormat format, const std::string& placement, std::function<void(bool)> onEnd) {
    const char* name = FormatName(format);
    // The first reason that applies wins. The order matters because IsReady can start a load: it
    // is not asked for a banner or while another ad is showing.
    const char* why = format == AdFormat::Banner ? "not a full-screen format"
                      : IsShowing()              ? "another ad is on screen"
                      : !IsReady(format)         ? "not loaded"
                                                 : nullptr;
    tf::GameObject* overlay = nullptr;
    if (!why) {
        overlay = Spawn(format == AdFormat::Interstitial ? INTERSTITIAL_PREFAB : REWARDED_PREFAB);
        TestAdOverlay* view = overlay ? overlay->GetComponent<TestAdOverlay>() : nullptr;
        if (!view) {
            // A template without a TestAdOverlay could not report its closing, so the object is
            // removed and the show fails.
            if (overlay) tf::DestroyImmediate(overlay);
            overlay = nullptr;
            why = "no overlay";
        } else {
            const AdNetworkSettings& s = Settings();
            // Each format uses one of the two times and gets 0 for the other.
            view->Setup(format, placement,
                        format == AdFormat::Interstitial ? s.interstitialCloseDelay : 0,
                        format == AdFormat::Rewarded ? s.rewardedDuration : 0);
        }
    }
    if (why) {
        tf::Log::Warning(fmt::format("[PublisherSdk] Cannot show {} ({}) -> PLACEMENT {}", name, why, placement));
        PublisherSdk::AdEvent("ad_show_failed", {{"format", name}, {"placement", placement}, {"reason", why}});
        if (onEnd) onEnd(false);
        return;
    }
    State& s = S();
    F(format).ready = false;
    // No clock value reaches infinity, so IsReady stays false for this format while its ad is on
    // screen.
    F(format).readyAt = std::numeric_limits<double>::infinity();  // the next load starts when this one closes
    s.overlay = overlay;
    s.onEnd = std::move(onEnd);
    s.placement = placement;
    tf::Log::Info(fmt::format("[PublisherSdk] Showing {} -> PLACEMENT {}", name, placement));
    PublisherSdk::AdEvent("ad_shown", {{"format", name}, {"placement", placement}});
}

bool SimulatedAdNetwork::IsShowing() { return static_cast<bool>(S().overlay); }

// Ends the cycle that Show began. The order matters: the overlay is cleared and the next load
// started before the callback runs, so the callback already sees IsShowing as false.
void SimulatedAdNetwork::OverlayClosed(AdFormat format, bool completed) {
    State& s = S();
    const char* name = FormatName(format);
    tf::Log::Info(fmt::format("[PublisherSdk] Closed {} ({}) -> PLACEMENT {}", name,
                              completed ? "completed" : "skipped", s.placement));
    PublisherSdk::AdEvent("ad_closed",
                          {{"format", name}, {"placement", s.placement}, {"completed", completed ? "True" : "False"}});
    if (s.overlay) tf::Destroy(s.overlay.get());
    s.overlay.Reset();
    StartLoad(format);  // the next one
    // Moved to a local first, because the callback may call Show, which stores a new one in the
    // state. A moved-from std::function has no specified content, hence the explicit null.
    auto onEnd = std::move(s.onEnd);
    s.onEnd = nullptr;
    if (onEnd) onEnd(completed);
}

void SimulatedAdNetwork::ShowBanner() {
    State& s = S();
    // A second call while the banner is up does nothing and sends no event.
    if (Mode() == AdNetworkMode::Off || s.banner) return;
    s.banner = Spawn(BANNER_PREFAB);
    // The event carries the size known at this moment, so SetBannerBackgroundSize has to come
    // first for the height to be reported.
    if (s.banner) PublisherSdk::AdEvent("banner_shown", {{"height", fmt::format("{:.0f}", s.bannerSize)}});
}

void SimulatedAdNetwork::HideBanner() {
    State& s = S();
    // An event is sent only if a banner was up. The mode is not consulted.
    if (!s.banner) return;
    tf::Destroy(s.banner.get());
    s.banner.Reset();
    PublisherSdk::AdEvent("banner_hidden", {});
}

bool SimulatedAdNetwork::IsBannerRequested() { return static_cast<bool>(S().banner); }

// Stores the size, with negative values taken as 0; a banner already on screen is not touched
// here.
void SimulatedAdNetwork::SetBannerBackgroundSize(float pixels) { S().bannerSize = pixels < 0 ? 0 : pixels; }
float SimulatedAdNetwork::BannerBackgroundSize() { return S().bannerSize; }

void SimulatedAdNetwork::NotifyRewardedOpportunity(const std::string& placement) {
    PublisherSdk::AdEvent("rewarded_opportunity", {{"placement", placement}});
}

void SimulatedAdNetwork::ShowTestSuite() {
    // Indexed by the `ready` flag: false is 0, "waiting". The flags are read directly rather than
    // through IsReady, so the report neither starts nor completes a load, and one whose time has
    // passed unasked still shows as waiting.
    const char* states[] = {"waiting", "loaded"};
    tf::Log::Info(fmt::format("[PublisherSdk] Ad test suite: network {}, interstitial {}, rewarded {}, banner {}",
                              AdNetworkModeName(Mode()), states[F(AdFormat::Interstitial).ready],
                              states[F(AdFormat::Rewarded).ready], IsBannerRequested() ? "shown" : "hidden"));
}

}  // namespace MorvalenTools::Sdk
