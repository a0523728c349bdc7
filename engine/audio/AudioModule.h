// AudioModule: attaches sound to an engine run.
//   AudioModule::Attach(loop);              // EngineRunner does this for every run
//   AudioModule::OpenLog("sounds.tsv");     // --audio-log FILE: every sound started, one line each
// Windowed runs open the default output through OpenAL Soft; where none opens, one warning and the game
// goes on silent on the null device. Headless and offscreen runs always use the null device. The module
// updates after LateUpdate and pauses the output while the application has no focus.
#pragma once

#include <string>

namespace tf {

class EngineLoop;

class AudioModule {
public:
    static void Attach(EngineLoop& loop);
    static bool OpenLog(const std::string& path);
};

}  // namespace tf
