// ScriptedTouches: a timeline of downs, moves and ups per finger, in frames or in seconds. Tests, the
// autoplay bot and replays drive the real input path with it.
//
//   auto* s = Input::SetSource(std::make_unique<ScriptedTouches>());
//   s->At(0).Down(0, {540, 400}).After(1).Move(0, {540, 480}).After(1).Up(0);
//   s->At(30).Drag(0, {100, 100}, {700, 100}, 10);      // down, 10 even moves, up on the next frame
//   s->AtSeconds(2.f).Tap(0, {540, 960});
//   s->Now().Down(0, pos);                               // live (the bot): delivered on the next frame
//
// Frame 0 is the first frame on which this source is read; seconds are real (unscaled) time since that
// frame. Events scheduled for a time already past are delivered on the next frame. Events due on the
// same frame are delivered in the order they were added.
#pragma once

#include "engine/input/TouchSource.h"

#include <cstdint>
#include <map>
#include <vector>

namespace tf {

class ScriptedTouches final : public TouchSource {
public:
    // The cursor: where the next scripted event goes.
    ScriptedTouches& At(std::int64_t frame);
    ScriptedTouches& AtSeconds(double seconds);
    ScriptedTouches& After(std::int64_t frames = 1);   // a frame cursor only
    ScriptedTouches& AfterSeconds(double seconds);     // a seconds cursor only
    ScriptedTouches& Now();                            // the next frame to be read

    ScriptedTouches& Down(int finger, Vector2 position);
    ScriptedTouches& Move(int finger, Vector2 position);
    ScriptedTouches& Up(int finger);                    // where the finger was last scripted
    ScriptedTouches& Up(int finger, Vector2 position);
    ScriptedTouches& Cancel(int finger);
    ScriptedTouches& Add(const TouchEvent& event);

    // Gestures on a frame cursor; the cursor ends on the frame of the up.
    ScriptedTouches& Tap(int finger, Vector2 position, int holdFrames = 1);
    // Down at `from`, `moves` evenly spaced moves on the following frames ending at `to`, then up.
    ScriptedTouches& Drag(int finger, Vector2 from, Vector2 to, int moves);

    bool finished() const;               // every scripted event was delivered
    std::int64_t framesPolled() const { return framesPolled_; }
    std::size_t pending() const;         // events not yet delivered

    void Poll(std::vector<TouchEvent>& events) override;

private:
    struct Entry {
        double due = 0;          // frame index or seconds
        std::uint64_t seq = 0;   // insertion order
        TouchEvent event;
    };
    struct Track {
        std::vector<Entry> entries;
        std::size_t next = 0;    // first undelivered
        bool dirty = false;
        void Sort();
    };
    static std::size_t DueEnd(const Track& track, double until);

    bool cursorInSeconds_ = false;
    double cursor_ = 0;
    std::uint64_t seq_ = 0;
    Track frames_;
    Track seconds_;
    std::map<int, Vector2> lastPosition_;  // per finger, as scripted
    std::int64_t framesPolled_ = 0;
    double startTime_ = -1;
    double lastElapsed_ = 0;
};

}  // namespace tf
