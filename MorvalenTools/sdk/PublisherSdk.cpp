/*
 * Turns analytics and advertising calls into JSON lines and forwards ad requests to the simulated
 * network. Level events, design events and the network's own ad events all end in Send, which
 * writes the line to the data folder and to the log. The network reports back through AdEvent, so
 * the two classes call each other.
 */
#include "MorvalenTools/sdk/PublisherSdk.h"

#include "MorvalenTools/sdk/SimulatedAdNetwork.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/DataFolder.h"

#include <fmt/format.h>
#include <filesystem>
#include <fstream>

namespace MorvalenTools::Sdk {

namespace {
std::string Quoted(std::string_view s) {
    std::string out = "\"";
    for (char c : s) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20)
                out += fmt::format("\\u{:04x}", c);
            else
                out += c;
        }
    }
    return out + "\"";
}
}  // namespace

std::string PublisherSdk::EventsFile() { return tf::Application::persistentDataPath() + "/" + FILE_NAME; }

void PublisherSdk::Send(std::string_view name, const Fields& fields) {
    std::string line = "{\"event\": " + Quoted(name) + ", \"fields\": {";
    for (std::size_t i = 0; i < fields.size(); ++i)
        line += (i ? ", " : "") + Quoted(fields[i].first) + ": " + Quoted(fields[i].second);
    // Doubled braces are fmt's escape for one brace: the first closes "fields", the last closes
    // the event, as in }, "time": 10.020}.
    line += fmt::format("}}, \"time\": {:.3f}}}", tf::Time::timeAsDouble());
    // With a read-only data folder the event goes to the log alone.
    if (tf::DataFolder::readOnly()) return tf::Log::Info("[PublisherSdk] " + line);
    std::error_code ec;
    // Rolls over before the line would pass the limit; the 1 is the newline. At 1048500 bytes an
    // 80-byte line makes 1048581, over 1048576, so the file is renamed first. A missing file sets
    // `ec` and skips the roll.
    if (const auto size = std::filesystem::file_size(EventsFile(), ec); !ec && size + line.size() + 1 > MAX_FILE_BYTES)
        std::filesystem::rename(EventsFile(), tf::Application::persistentDataPath() + "/" + ROLLED_FILE_NAME, ec);
    std::ofstream out(EventsFile(), std::ios::app);
    if (out) out << line << '\n';
    // Reported once while the file keeps failing.
    static bool failing = false;
    if (!out && !failing) tf::Log::Warning("[PublisherSdk] Unable to write " + EventsFile());
    // Updated at each call, so a success re-arms the warning.
    failing = !out;
    tf::Log::Info("[PublisherSdk] " + line);
}

std::shared_ptr<PublisherSdk::AnalyticsLevel> PublisherSdk::GetLevel(int level) {
    // Each call makes a new handle holding just the number; handles for the same level are
    // interchangeable.
    return std::make_shared<AnalyticsLevel>(level);
}

void PublisherSdk::DesignEvent(std::string_view name, const Fields& fields) { Send(name, fields); }

// The handle keeps no progress: each call sends one event, and neither order nor repetition is
// checked.
void PublisherSdk::AnalyticsLevel::Started() { Send("progression_started", {{"level", std::to_string(level_)}}); }
void PublisherSdk::AnalyticsLevel::Completed() { Send("progression_completed", {{"level", std::to_string(level_)}}); }
void PublisherSdk::AnalyticsLevel::Failed() { Send("progression_failed", {{"level", std::to_string(level_)}}); }

bool PublisherSdk::IsInterstitialReady() { return SimulatedAdNetwork::IsReady(AdFormat::Interstitial); }
bool PublisherSdk::IsRewardedVideoAvailable() { return SimulatedAdNetwork::IsReady(AdFormat::Rewarded); }
void PublisherSdk::ShowInterstitial(const std::string& placement, std::function<void(bool)> onEnd) {
    SimulatedAdNetwork::Show(AdFormat::Interstitial, placement, std::move(onEnd));
}
void PublisherSdk::ShowRewardedVideo(const std::string& placement, std::function<void(bool)> onEnd) {
    SimulatedAdNetwork::Show(AdFormat::Rewarded, placement, std::move(onEnd));
}
void PublisherSdk::ShowBanner() { SimulatedAdNetwork::ShowBanner(); }
void PublisherSdk::HideBanner() { SimulatedAdNetwork::HideBanner(); }
void PublisherSdk::SetBannerBackgroundSize(float pixels) { SimulatedAdNetwork::SetBannerBackgroundSize(pixels); }
void PublisherSdk::NotifyRewardedOpportunity(const std::string& placement) {
    SimulatedAdNetwork::NotifyRewardedOpportunity(placement);
}
void PublisherSdk::ShowAdsTestSuite() { SimulatedAdNetwork::ShowTestSuite(); }

}  // namespace MorvalenTools::Sdk
