/*
 * Builds a script of touch events and hands out those that are due at each poll. The chaining
 * calls move a cursor that is either a frame index or a time in seconds, and Add stamps each event
 * with it and appends it to the track of that unit. Poll sorts both tracks, takes what has come
 * due from each and merges the two by insertion number. Scripting may go on between polls: the
 * poll counter and the last elapsed time tell Add which times are already past.
 */
#include "engine/input/ScriptedTouches.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace tf {

namespace {
// Sums of frame steps drift below round numbers (60 x 1/60 < 1); a hair of slack keeps AtSeconds(1)
// on the frame a person would expect.
constexpr double kSecondsSlack = 1e-6;
}  // namespace

// Only entries from next onwards are sorted; those before it are already delivered. Dropping that
// prefix only once it is over half the list keeps the erasing cheap: with next at 300 of 500
// entries, 300 go and 200 move down.
void ScriptedTouches::Track::Sort() {
    // A long live script (the bot) drops what it delivered instead of growing for the whole run.
    if (next > 256 && next * 2 > entries.size()) {
        entries.erase(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(next));
        next = 0;
    }
    if (!dirty) return;
    // (due, seq) is a total order, so std::sort keeps the script's order without stable_sort's buffer.
    std::sort(entries.begin() + static_cast<std::ptrdiff_t>(next), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.due < b.due || (a.due == b.due && a.seq < b.seq); });
    dirty = false;
}

ScriptedTouches& ScriptedTouches::At(std::int64_t frame) {
    cursorInSeconds_ = false;
    cursor_ = static_cast<double>(frame);
    return *this;
}

ScriptedTouches& ScriptedTouches::AtSeconds(double seconds) {
    cursorInSeconds_ = true;
    cursor_ = seconds;
    return *this;
}

// On a cursor in the other unit this logs and leaves the cursor where it was, so events chained
// after it land at the old time.
ScriptedTouches& ScriptedTouches::After(std::int64_t frames) {
    if (cursorInSeconds_) {
        Log::Error("[Input] ScriptedTouches::After(frames) on a cursor in seconds; use AfterSeconds or At first");
        return *this;
    }
    cursor_ += static_cast<double>(frames);
    return *this;
}

ScriptedTouches& ScriptedTouches::AfterSeconds(double seconds) {
    if (!cursorInSeconds_) {
        Log::Error("[Input] ScriptedTouches::AfterSeconds on a cursor in frames; use After or AtSeconds first");
        return *this;
    }
    cursor_ += seconds;
    return *this;
}

// Poll raises the counter as soon as it has taken its frame index, so between polls the counter is
// the index of the frame read next.
ScriptedTouches& ScriptedTouches::Now() { return At(framesPolled_); }

ScriptedTouches& ScriptedTouches::Add(const TouchEvent& event) {
    Track& track = cursorInSeconds_ ? seconds_ : frames_;
    // A time already past means "as soon as possible": it keeps its place after what was added before.
    double due = cursor_;
    // After ten polls, At(3) is raised to frame 10 and, by its higher seq, follows what was
    // already queued for that frame. Seconds have no past until the first poll sets the start
    // time.
    if (!cursorInSeconds_)
        due = std::max(due, static_cast<double>(framesPolled_));
    else if (startTime_ >= 0)
        due = std::max(due, lastElapsed_);
    track.entries.push_back({due, ++seq_, event});
    track.dirty = true;
    // Positions are remembered in the order of the calls, not of the due times. A cancel is left
    // out because its position may be just the zero default.
    if (event.type != TouchEventType::Cancel) lastPosition_[event.fingerId] = event.position;
    return *this;
}

ScriptedTouches& ScriptedTouches::Down(int finger, Vector2 position) {
    return Add({TouchEventType::Down, finger, position});
}

ScriptedTouches& ScriptedTouches::Move(int finger, Vector2 position) {
    return Add({TouchEventType::Move, finger, position});
}

ScriptedTouches& ScriptedTouches::Up(int finger) {
    auto it = lastPosition_.find(finger);
    if (it == lastPosition_.end()) {
        Log::Errorf("[Input] ScriptedTouches::Up({}): the finger was never put down in this script", finger);
        return *this;
    }
    return Add({TouchEventType::Up, finger, it->second});
}

ScriptedTouches& ScriptedTouches::Up(int finger, Vector2 position) {
    return Add({TouchEventType::Up, finger, position});
}

ScriptedTouches& ScriptedTouches::Cancel(int finger) {
    auto it = lastPosition_.find(finger);
    return Add({TouchEventType::Cancel, finger, it == lastPosition_.end() ? Vector2(0) : it->second});
}

ScriptedTouches& ScriptedTouches::Tap(int finger, Vector2 position, int holdFrames) {
    Down(finger, position);
    if (cursorInSeconds_) {
        Log::Error("[Input] ScriptedTouches::Tap needs a frame cursor");
        return *this;
    }
    // At least one frame lies between down and up: At(30) with a hold of 0 puts the down on 30 and
    // the up on 31.
    return After(std::max(holdFrames, 1)).Up(finger, position);
}

ScriptedTouches& ScriptedTouches::Drag(int finger, Vector2 from, Vector2 to, int moves) {
    if (cursorInSeconds_) {
        Log::Error("[Input] ScriptedTouches::Drag needs a frame cursor");
        return *this;
    }
    Down(finger, from);
    moves = std::max(moves, 1);
    for (int k = 1; k <= moves; ++k) {
        const float t = static_cast<float>(k) / static_cast<float>(moves);
        // The last move takes the end point itself, so rounding in the interpolation can't miss
        // it. From x 100 to 700 in 10 moves, the third is at 280.
        After(1).Move(finger, k == moves ? to : from + (to - from) * t);
    }
    return After(1).Up(finger, to);
}

// Relies on the track being sorted, since the scan stops at the first entry that is not yet due.
// An entry due exactly at the limit is included.
std::size_t ScriptedTouches::DueEnd(const Track& track, double until) {
    std::size_t i = track.next;
    while (i < track.entries.size() && track.entries[i].due <= until) ++i;
    return i;
}

bool ScriptedTouches::finished() const { return pending() == 0; }

std::size_t ScriptedTouches::pending() const {
    return (frames_.entries.size() - frames_.next) + (seconds_.entries.size() - seconds_.next);
}

void ScriptedTouches::Poll(std::vector<TouchEvent>& events) {
    const double now = Time::unscaledTimeAsDouble();
    // A negative start time means not polled yet; the first poll becomes second zero.
    if (startTime_ < 0) startTime_ = now;
    const double frame = static_cast<double>(framesPolled_);
    const double elapsed = now - startTime_ + kSecondsSlack;
    lastElapsed_ = elapsed;
    ++framesPolled_;

    frames_.Sort();
    seconds_.Sort();
    std::size_t f = frames_.next, s = seconds_.next;
    const std::size_t fEnd = DueEnd(frames_, frame), sEnd = DueEnd(seconds_, elapsed);
    // Both tracks are in time order; between them, what was added first goes first.
    while (f < fEnd || s < sEnd) {
        // Once one track has run out of due entries, the other supplies the rest. With due frame
        // entries of seq 1 and 4 and a seconds entry of seq 2, the order is 1, 2, 4.
        const bool takeFrame = s == sEnd || (f < fEnd && frames_.entries[f].seq < seconds_.entries[s].seq);
        events.push_back(takeFrame ? frames_.entries[f++].event : seconds_.entries[s++].event);
    }
    frames_.next = f;
    seconds_.next = s;
}

}  // namespace tf
