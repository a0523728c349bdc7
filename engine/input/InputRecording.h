// InputRecording: the file an InputRecorder writes and an InputReplayer reads. Compact JSON, one line
// per frame that had touch changes:
//   {"format":"tileforge-input","version":1,"screen":[1080,1920],"frames":120,
//    "deltaTimes":[[0.016666668,120]],          <- run-length frame times (unscaled), for exact replays
//    "touches":[
//   [3,[[0,"began",540,500]]],                   <- frame, then [finger, phase, x, y] per touch
//   [4,[[0,"moved",560,512]]],
//   [9,[[0,"ended",560,512]]]
//   ]}
// Stationary touches are left out: they follow from the others.
#pragma once

#include "engine/input/Touch.h"

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tf {

struct InputRecording {
    static constexpr std::string_view kFormat = "tileforge-input";
    static constexpr int kVersion = 1;
    // No platform delivers more fingers at once; a frame with more is not a recording of ours.
    static constexpr std::size_t kMaxTouchesPerFrame = 10;

    struct Frame {
        std::int64_t frame = 0;
        std::vector<Touch> touches;  // deltaPosition is not stored
    };
    int screenWidth = 0;
    int screenHeight = 0;
    std::int64_t frames = 0;
    std::vector<std::pair<float, std::int64_t>> deltaTimes;  // (seconds, frame count) runs
    std::vector<Frame> touchFrames;                          // ascending frames, changes only

    std::string ToJson() const;
    // False, with a message naming what is wrong, for anything that is not a valid recording.
    // Integers must fit where they go (a finger id in an int): nothing is wrapped.
    bool FromJson(std::string_view text, std::string& error);
    // The same, reading as the text streams in: memory follows the touches, not the file's size.
    bool FromStream(std::istream& in, std::string& error);
};

}  // namespace tf
