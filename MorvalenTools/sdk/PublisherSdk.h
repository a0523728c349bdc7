// PublisherSdk: the one static entry point through which the game reaches the publisher's SDK
// (analytics levels, design events, advertising; later remote configuration). This local implementation
// appends every event as one JSON line to "analytics.jsonl" in the data folder and logs it:
//   {"event": "fps_performance", "fields": {"average": "59", "min": "57", "max": "60"}, "time": 10.02}
// A real SDK replaces this file pair and the simulated network beside it (SimulatedAdNetwork, its
// settings and test overlays) only.
//   auto level = PublisherSdk::GetLevel(3);  level->Started();
//   PublisherSdk::DesignEvent("custom_reload_tap", {{"round_index", "0003"}});
// Its advertising goes to a simulated network (SimulatedAdNetwork) that loads, fills and shows test ads:
//   if (PublisherSdk::IsRewardedVideoAvailable()) PublisherSdk::ShowRewardedVideo("revive", [](bool done) {});
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace MorvalenTools::Sdk {

class PublisherSdk {
public:
    using Fields = std::vector<std::pair<std::string, std::string>>;
    static constexpr const char* FILE_NAME = "analytics.jsonl";
    // Past this size the file rolls over: it becomes "analytics.1.jsonl" (replacing the one before)
    // and a fresh file starts, so the events never take more than twice this on the device.
    static constexpr std::uintmax_t MAX_FILE_BYTES = 1u << 20;
    static constexpr const char* ROLLED_FILE_NAME = "analytics.1.jsonl";

    // The progression of one level, as the SDK's analytics count it.
    class AnalyticsLevel {
    public:
        explicit AnalyticsLevel(int level) : level_(level) {}
        int Level() const { return level_; }
        void Started();
        void Completed();
        void Failed();

    private:
        int level_;
    };

    static std::shared_ptr<AnalyticsLevel> GetLevel(int level);
    static void DesignEvent(std::string_view name, const Fields& fields);
    // The file the events go to (data folder + FILE_NAME).
    static std::string EventsFile();

    // Advertising. The end callbacks are called once: shown / watched to the end, or false at once
    // when nothing could be shown.
    static bool IsInterstitialReady();
    static bool IsRewardedVideoAvailable();
    static void ShowInterstitial(const std::string& placement, std::function<void(bool shown)> onEnd);
    static void ShowRewardedVideo(const std::string& placement, std::function<void(bool completed)> onEnd);
    static void ShowBanner();
    static void HideBanner();
    static void SetBannerBackgroundSize(float pixels);
    static void NotifyRewardedOpportunity(const std::string& placement);
    static void ShowAdsTestSuite();
    // One advertising event, into the same file as the others.
    static void AdEvent(std::string_view name, const Fields& fields) { Send(name, fields); }

private:
    static void Send(std::string_view name, const Fields& fields);
};

}  // namespace MorvalenTools::Sdk
