/*
 * Turns raw touch events into one consistent list of touches per frame. Poll, hooked into the
 * engine loop, ages the tracked fingers, gathers events from cancellations, held-over events and
 * the source, runs each through Apply, and then publishes the list and notifies listeners. A
 * finger shows one phase per frame, so an event that would hide a phase is deferred to the next
 * poll. The finger list and the deferred ids stay sorted, because the lookups are binary searches.
 */
#include "engine/input/InputSystem.h"

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

#include <algorithm>

namespace tf {

std::string_view TouchPhaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began: return "began";
        case TouchPhase::Moved: return "moved";
        case TouchPhase::Stationary: return "stationary";
        case TouchPhase::Ended: return "ended";
        case TouchPhase::Cancelled: return "cancelled";
    }
    return "unknown";
}

// Tries each phase through TouchPhaseName, so the names are spelled in one place only. The match
// is exact, including case.
std::optional<TouchPhase> TouchPhaseFromName(std::string_view name) {
    for (TouchPhase p : {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Stationary, TouchPhase::Ended,
                         TouchPhase::Cancelled})
        if (TouchPhaseName(p) == name) return p;
    return std::nullopt;
}

InputSystem::InputSystem() : loop_(EngineLoop::current()), serial_(++nextSerial_) {
    current_ = this;
    if (loop_) loop_->hooks().poll.Add(this, &InputSystem::Poll);
}

InputSystem::~InputSystem() {
    if (loop_) loop_->hooks().poll.Remove(this, &InputSystem::Poll);
    // A system created later may have taken over as current and must stay so.
    if (current_ == this) current_ = nullptr;
}

void InputSystem::SetSource(std::unique_ptr<TouchSource> source) {
    source_ = std::move(source);
    // Fingers of the old source will never see their up: end them cleanly instead of leaving them held.
    cancelLive_ = true;
    // Held-over events of the old source are dropped, since the next poll cancels its fingers
    // anyway.
    deferred_.clear();
}

InputSystem::Finger* InputSystem::FindFinger(int id) {
    // The pointer returned points into fingers_ and holds only until a finger is added or removed.
    auto at = std::lower_bound(fingers_.begin(), fingers_.end(), id, [](const Finger& a, int v) { return a.id < v; });
    return at != fingers_.end() && at->id == id ? &*at : nullptr;
}

bool InputSystem::IsDeferred(int id) const { return std::binary_search(deferredIds_.begin(), deferredIds_.end(), id); }

void InputSystem::Defer(const TouchEvent& e) {
    deferred_.push_back(e);
    auto at = std::lower_bound(deferredIds_.begin(), deferredIds_.end(), e.fingerId);
    // Each event is kept, but its id only once, at its sorted place.
    if (at == deferredIds_.end() || *at != e.fingerId) deferredIds_.insert(at, e.fingerId);
}

void InputSystem::Apply(const TouchEvent& e) {
    // Once a finger has an event held over, its later events follow it, so their order is kept.
    if (IsDeferred(e.fingerId)) {
        Defer(e);
        return;
    }
    Finger* f = FindFinger(e.fingerId);
    // A finger that ended in this poll stays in the list until the next one, so its last phase can
    // be seen.
    const bool over = f && (f->phase == TouchPhase::Ended || f->phase == TouchPhase::Cancelled);
    switch (e.type) {
        case TouchEventType::Down:
            // Down, up, down, up of one finger in a single poll spread over four frames: began,
            // ended, began, ended.
            if (over) {
                Defer(e);
            } else if (f) {
                f->position = e.position;  // a repeated down of a live finger only moves it
            } else if (fingers_.size() >= kMaxFingers) {
                // Only counted here and logged once per poll. Later events of that finger find no
                // entry and have no effect.
                ++droppedDowns_;
            } else {
                Finger n;
                n.id = e.fingerId;
                n.position = n.framePosition = e.position;
                n.phase = TouchPhase::Began;
                auto at = std::lower_bound(fingers_.begin(), fingers_.end(), n.id,
                                           [](const Finger& a, int id) { return a.id < id; });
                fingers_.insert(at, n);
            }
            break;
        case TouchEventType::Move:
            // The phase is left alone; Poll derives Moved from the final position, so several
            // moves in a frame make one.
            if (f && !over) f->position = e.position;
            break;
        case TouchEventType::Up:
            if (!f || over) break;
            if (f->phase == TouchPhase::Began) {
                Defer(e);  // let the frame see the touch begin; it ends next frame
            } else {
                f->position = e.position;
                f->phase = TouchPhase::Ended;
            }
            break;
        case TouchEventType::Cancel:
            if (!f || over) break;
            if (f->phase == TouchPhase::Began)
                Defer(e);
            else
                f->phase = TouchPhase::Cancelled;
            break;
    }
}

void InputSystem::Poll() {
    if (loop_) loop_->platform().TakeKeys(pendingKeys_);
    // The collected keys become this frame's, and last frame's are then cleared, so a press is
    // reported for one poll only.
    keysDown_.swap(pendingKeys_);
    pendingKeys_.clear();
    // Fingers that ended last frame are gone; the others start the frame stationary.
    std::erase_if(fingers_, [](const Finger& f) {
        return f.phase == TouchPhase::Ended || f.phase == TouchPhase::Cancelled;
    });
    for (Finger& f : fingers_) {
        // Must follow the removal above and precede the events: it sets the point from which this
        // frame's movement is measured.
        f.framePosition = f.position;
        f.phase = TouchPhase::Stationary;
    }

    events_.clear();
    if (cancelLive_) {
        cancelLive_ = false;
        // Cancels go in first, so old fingers are over before the new source speaks. If it reuses
        // an id at once, that down waits for the next frame.
        for (const Finger& f : fingers_) events_.push_back({TouchEventType::Cancel, f.id, f.position});
    }
    // Copied out and emptied before Apply runs, because Apply may defer some of the same events
    // again.
    events_.insert(events_.end(), deferred_.begin(), deferred_.end());
    deferred_.clear();
    deferredIds_.clear();
    if (source_) source_->Poll(events_);

    droppedDowns_ = 0;
    if (!events_.empty() || !keysDown_.empty()) EngineLoop::ReportChange();  // input: an idle window draws again
    for (const TouchEvent& e : events_) {
        if (e.fingerId < 0) {
            Log::Errorf("[Input] touch event with negative finger id {} ignored", e.fingerId);
            continue;
        }
        Apply(e);
    }
    if (droppedDowns_ > 0)
        Log::Errorf("[Input] {} touch downs ignored: at most {} fingers are tracked at once", droppedDowns_, kMaxFingers);

    touches_.clear();
    for (Finger& f : fingers_) {
        // From (540,500) to (560,512) gives Moved with a delta of (20,12). A finger that moved and
        // came back within the frame stays Stationary.
        if (f.phase == TouchPhase::Stationary && f.position != f.framePosition) f.phase = TouchPhase::Moved;
        Touch t;
        t.fingerId = f.id;
        t.position = f.position;
        t.deltaPosition = f.phase == TouchPhase::Began ? Vector2(0) : f.position - f.framePosition;
        t.phase = f.phase;
        touches_.push_back(t);
    }
    ++framesPolled_;
    // Comes last, so that listeners such as InputRecorder read the finished touches.
    polled_.Invoke();
}

void InputSystem::Withhold(int fingerId) {
    // Removes the touch from this frame's list only. The finger is still tracked and returns with
    // the next poll, unless withheld again.
    std::erase_if(touches_, [fingerId](const Touch& t) { return t.fingerId == fingerId; });
}

bool InputSystem::IsPointerOverUI(int fingerId) const {
    // One yes is enough, and without a hit test or checks the answer is no.
    if (uiHitTest_ && uiHitTest_(fingerId)) return true;
    for (const auto& [token, check] : overUiChecks_)
        if (check(fingerId)) return true;
    return false;
}

EventToken InputSystem::AddOverUiCheck(std::function<bool(int fingerId)> check) {
    // Tokens come from a counter, not a position, so removing one check leaves the other tokens
    // valid.
    overUiChecks_.emplace_back(++nextCheck_, std::move(check));
    return nextCheck_;
}

void InputSystem::RemoveOverUiCheck(EventToken token) {
    std::erase_if(overUiChecks_, [token](const auto& c) { return c.first == token; });
}

}  // namespace tf
