// InputRecorder: writes every frame's touches (and frame times) to a small JSON file, from the next
// frame on, so that InputReplayer can play the session back exactly. A bug report becomes a test.
//   tf::InputRecorder recorder("session.json");   // needs a running engine
//   ... frames ...
//   recorder.Save();                              // also done on destruction
#pragma once

#include "engine/core/Event.h"
#include "engine/input/InputRecording.h"

#include <cstdint>
#include <string>

namespace tf {

class InputRecorder {
public:
    explicit InputRecorder(std::string path);
    ~InputRecorder();  // saves what was recorded since the last Save
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // Writes the file now; false (and an error logged) when it cannot be written.
    bool Save();
    // Stops listening; what was recorded stays and can still be saved.
    void Stop();

    const InputRecording& recording() const { return recording_; }
    const std::string& path() const { return path_; }
    bool listening() const { return serial_ != 0; }

private:
    void OnPolled();
    bool Listening() const;

    std::string path_;
    InputRecording recording_;
    std::uint64_t serial_ = 0;  // the input system listened to (0: none)
    EventToken token_ = 0;
    bool dirty_ = false;
};

}  // namespace tf
