// AudioModule: sound in every engine run. AudioSystem is one of the loop's modules (made in its
// ModuleOrder with every run, torn down with it):
//   - windowed runs open the default output through OpenAL Soft; where none opens, one warning and the
//     game goes on silent on the null device. Headless and offscreen runs always use the null device;
//   - it updates after LateUpdate and pauses the output while the application has no focus.
//   AudioModule::OpenLog("sounds.tsv");     // --audio-log FILE: every sound started, one line each
#pragma once

#include <string>

namespace tf {

class AudioModule {
public:
    // False (with an error) when there is no engine run or the file cannot be written.
    static bool OpenLog(const std::string& path);
};

}  // namespace tf
