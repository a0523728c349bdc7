// InputReplayer: plays a file written by InputRecorder back through ScriptedTouches. With the same seed
// (and the ReplayClock, when the session ran on a real clock) the replay repeats the session frame for
// frame.
//   tf::InputReplayer replay;
//   if (!replay.Load("session.json")) { Log::Error(replay.error()); ... }
//   EngineLoop loop(replay.MakeClock());   // optional: the recorded frame times
//   replay.Install();                      // from the next frame on
#pragma once

#include "engine/input/InputRecording.h"
#include "engine/input/ReplayClock.h"
#include "engine/input/ScriptedTouches.h"

#include <memory>
#include <string>
#include <string_view>

namespace tf {

class InputReplayer {
public:
    // Reads a recording; false with error() set when the file is missing or is not a recording.
    bool Load(const std::string& path);
    bool Parse(std::string_view json);

    const InputRecording& recording() const { return recording_; }
    const std::string& error() const { return error_; }
    bool loaded() const { return loaded_; }

    // The recorded touches as a script: frame k of the recording is frame k of the script.
    std::unique_ptr<ScriptedTouches> MakeSource() const;
    std::unique_ptr<ReplayClock> MakeClock(double stepAfter = 1.0 / 60.0) const;
    // Installs MakeSource() as the input source; warns when the screen differs from the recording.
    ScriptedTouches* Install() const;

private:
    InputRecording recording_;
    std::string error_;
    bool loaded_ = false;
};

}  // namespace tf
