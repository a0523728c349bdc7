// Fuzzes the input-recording reader: any text as a recording, read from memory and as a stream. Both
// must agree, and a recording that reads must write out and read back the same.
#include "engine/core/Log.h"
#include "engine/input/InputRecording.h"

#include <cstdlib>
#include <sstream>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tf::Log::SetConsoleEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    tf::InputRecording fromText, fromStream;
    std::string e1, e2;
    const bool ok = fromText.FromJson(text, e1);
    std::istringstream in(text);
    if (fromStream.FromStream(in, e2) != ok || e1 != e2) std::abort();  // the two readers disagree
    if (!ok) return 0;
    for (const auto& f : fromText.touchFrames)
        if (f.touches.size() > tf::InputRecording::kMaxTouchesPerFrame) std::abort();
    tf::InputRecording again;
    std::string e3;
    const std::string written = fromText.ToJson();
    if (!again.FromJson(written, e3) || again.ToJson() != written) std::abort();  // the writer's output reads back
    return 0;
}
