// PublisherSdk: the one static entry point through which the game reaches the publisher's SDK
// (analytics levels, design events; later ads and remote configuration). This local implementation
// appends every event as one JSON line to "analytics.jsonl" in the data folder and logs it:
//   {"event": "fps_performance", "fields": {"average": "59", "min": "57", "max": "60"}, "time": 10.02}
// A real SDK replaces this file pair only.
//   auto level = PublisherSdk::GetLevel(3);  level->Started();
//   PublisherSdk::DesignEvent("custom_reload_tap", {{"round_index", "0003"}});
#pragma once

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

private:
    static void Send(std::string_view name, const Fields& fields);
};

}  // namespace MorvalenTools::Sdk
