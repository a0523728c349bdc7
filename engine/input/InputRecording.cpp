#include "engine/input/InputRecording.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace tf {

using nlohmann::json;

std::string InputRecording::ToJson() const {
    json runs = json::array();
    for (const auto& [dt, count] : deltaTimes) runs.push_back(json::array({dt, count}));
    std::string out = fmt::format(R"({{"format":"{}","version":{},"screen":[{},{}],"frames":{},"deltaTimes":{},)",
                                  kFormat, kVersion, screenWidth, screenHeight, frames, runs.dump());
    out += "\"touches\":[";
    bool first = true;
    for (const Frame& f : touchFrames) {
        json touches = json::array();
        for (const Touch& t : f.touches)
            touches.push_back(json::array({t.fingerId, TouchPhaseName(t.phase), t.position.x, t.position.y}));
        out += first ? "\n" : ",\n";
        out += json::array({f.frame, touches}).dump();
        first = false;
    }
    out += "\n]}\n";
    return out;
}

namespace {
bool IsInt(const json& j) { return j.is_number_integer(); }
}  // namespace

bool InputRecording::FromJson(std::string_view text, std::string& error) {
    *this = InputRecording{};
    json doc = json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) {
        error = "not valid JSON";
        return false;
    }
    if (!doc.is_object() || !doc.contains("format") || doc["format"] != kFormat) {
        error = fmt::format("not an input recording (\"format\" must be \"{}\")", kFormat);
        return false;
    }
    if (!doc.contains("version") || !IsInt(doc["version"]) || doc["version"].get<int>() != kVersion) {
        error = fmt::format("unsupported version (this build reads version {})", kVersion);
        return false;
    }
    const json& screen = doc.value("screen", json());
    if (!screen.is_array() || screen.size() != 2 || !IsInt(screen[0]) || !IsInt(screen[1]) ||
        screen[0].get<int>() <= 0 || screen[1].get<int>() <= 0) {
        error = "\"screen\" must be [width, height] in pixels";
        return false;
    }
    screenWidth = screen[0].get<int>();
    screenHeight = screen[1].get<int>();
    if (!doc.contains("frames") || !IsInt(doc["frames"]) || doc["frames"].get<std::int64_t>() < 0) {
        error = "\"frames\" must be a frame count";
        return false;
    }
    frames = doc["frames"].get<std::int64_t>();

    const json& runs = doc.value("deltaTimes", json::array());
    if (!runs.is_array()) {
        error = "\"deltaTimes\" must be a list of [seconds, frames]";
        return false;
    }
    for (const json& run : runs) {
        if (!run.is_array() || run.size() != 2 || !run[0].is_number() || !IsInt(run[1]) ||
            !(run[0].get<double>() >= 0) || run[1].get<std::int64_t>() <= 0) {
            error = "\"deltaTimes\" must be a list of [seconds, frames]";
            return false;
        }
        deltaTimes.emplace_back(run[0].get<float>(), run[1].get<std::int64_t>());
    }

    const json& list = doc.value("touches", json());
    if (!list.is_array()) {
        error = "\"touches\" must be a list of [frame, [[finger, phase, x, y], ...]]";
        return false;
    }
    std::int64_t previous = -1;
    for (const json& entry : list) {
        if (!entry.is_array() || entry.size() != 2 || !IsInt(entry[0]) || !entry[1].is_array()) {
            error = "\"touches\" must be a list of [frame, [[finger, phase, x, y], ...]]";
            return false;
        }
        Frame f;
        f.frame = entry[0].get<std::int64_t>();
        if (f.frame <= previous || f.frame >= frames) {
            error = fmt::format("frame {} is out of order or beyond the {} recorded frames", f.frame, frames);
            return false;
        }
        previous = f.frame;
        for (const json& t : entry[1]) {
            if (!t.is_array() || t.size() != 4 || !IsInt(t[0]) || t[0].get<int>() < 0 || !t[1].is_string() ||
                !t[2].is_number() || !t[3].is_number()) {
                error = fmt::format("frame {}: a touch must be [finger, phase, x, y]", f.frame);
                return false;
            }
            auto phase = TouchPhaseFromName(t[1].get<std::string>());
            if (!phase || *phase == TouchPhase::Stationary) {
                error = fmt::format("frame {}: unknown touch phase \"{}\"", f.frame, t[1].get<std::string>());
                return false;
            }
            Touch touch;
            touch.fingerId = t[0].get<int>();
            touch.phase = *phase;
            touch.position = {t[2].get<float>(), t[3].get<float>()};
            f.touches.push_back(touch);
        }
        touchFrames.push_back(std::move(f));
    }
    return true;
}

}  // namespace tf
