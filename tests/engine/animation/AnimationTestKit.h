// A headless engine run over the animation tests' own content (tests/engine/animation/content), with the
// animation module attached.
#pragma once

#include "engine/animation/AnimationModule.h"
#include "engine/app/EngineRunner.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace tf::test {

inline std::string AnimationContentDir() {
    const char* src = std::getenv("TF_SOURCE_DIR");
    return std::string(src ? src : ".") + "/tests/engine/animation/content";
}

inline EngineConfig AnimationConfig() {
    EngineConfig c;
    c.contentPath = AnimationContentDir();
    return c;
}

struct AnimationRun {
    EngineRunner runner{AnimationConfig()};
    AnimationModule& module = AnimationModule::Attach(runner.loop());
};

}  // namespace tf::test
