// Test helper: what Input reported on every frame, as short texts ("0 began 540,400 +0,0").
#pragma once

#include "engine/app/EngineRunner.h"
#include "engine/input/Input.h"

#include <fmt/format.h>

#include <string>
#include <vector>

namespace tf::test {

inline std::string Describe(const Touch& t) {
    return fmt::format("{} {} {},{} {:+},{:+}", t.fingerId, TouchPhaseName(t.phase), t.position.x, t.position.y,
                       t.deltaPosition.x, t.deltaPosition.y);
}

inline std::string Describe(const std::vector<Touch>& touches) {
    std::string out;
    for (const Touch& t : touches) out += (out.empty() ? "" : " | ") + Describe(t);
    return out;
}

// Records Input's touches after every frame's Update.
class TouchLog {
public:
    explicit TouchLog(EngineRunner& runner) {
        runner.loop().hooks().update.Add([this] {
            frames.push_back(Describe(Input::touches()));
            raw.push_back(Input::touches());
        });
    }
    std::vector<std::string> frames;
    std::vector<std::vector<Touch>> raw;
};

}  // namespace tf::test
