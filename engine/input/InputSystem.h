// InputSystem: the engine service behind Input. In the loop's poll phase it reads the active touch
// source and computes the frame's touches once; everything else reads them through Input.
//
// How events become touches, per finger and per frame:
//   - a finger that went down this frame is Began (at its latest position this frame, delta zero);
//   - a live finger whose position changed is Moved, otherwise Stationary;
//   - an up makes it Ended (at the up position), a cancel makes it Cancelled; it is gone next frame.
// Nothing is lost when events come faster than frames: a finger that goes down and up within one frame
// is Began this frame and Ended the next, and a finger id that ends and goes down again within one
// frame is Ended this frame and Began the next. Touches are listed by finger id.
// At most kMaxFingers are live at once (a hostile source cannot make a frame cost grow without bound);
// the downs of further fingers are dropped with one error per frame.
#pragma once

#include "engine/app/EngineLoop.h"
#include "engine/core/Event.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchSource.h"

#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace tf {

class InputSystem final : public EngineService {
public:
    static constexpr std::size_t kMaxFingers = 32;

    InputSystem();  // attaches to the running loop's poll phase
    ~InputSystem() override;

    // The running engine's input system, or null when none was created yet.
    static InputSystem* current() { return current_; }

    // The new source is read from the next frame on; the old source's live fingers are cancelled then.
    void SetSource(std::unique_ptr<TouchSource> source);
    TouchSource* source() const { return source_.get(); }

    const std::vector<Touch>& touches() const { return touches_; }

    void SetUIHitTest(std::function<bool(int fingerId)> hitTest) { uiHitTest_ = std::move(hitTest); }
    // Further answers to "over UI" (tool panels drawn over the game), ORed with the hit test.
    EventToken AddOverUiCheck(std::function<bool(int fingerId)> check);
    void RemoveOverUiCheck(EventToken token);
    bool IsPointerOverUI(int fingerId) const;
    // Takes a finger out of this frame's touches (a tool panel over the game keeps its own fingers).
    void Withhold(int fingerId);

    // Raised in the poll phase right after the frame's touches were computed.
    Event<>& polled() { return polled_; }
    // Frames polled since this system was created.
    std::int64_t framesPolled() const { return framesPolled_; }
    // Distinguishes engine runs, for objects that outlive one (recorders).
    std::uint64_t serial() const { return serial_; }

    // Keys pressed since the previous poll become this frame's keys down.
    void PressKey(int key) { pendingKeys_.push_back(key); }
    bool IsKeyDown(int key) const { return std::find(keysDown_.begin(), keysDown_.end(), key) != keysDown_.end(); }

    // One frame: the loop calls it through the poll hook.
    void Poll();

private:
    struct Finger {
        int id = 0;
        Vector2 position{0};
        Vector2 framePosition{0};  // position at the start of this frame
        TouchPhase phase = TouchPhase::Began;
    };
    Finger* FindFinger(int id);
    bool IsDeferred(int id) const;
    void Defer(const TouchEvent& e);
    void Apply(const TouchEvent& e);

    static inline InputSystem* current_ = nullptr;
    static inline std::uint64_t nextSerial_ = 0;

    EngineLoop* loop_ = nullptr;
    std::unique_ptr<TouchSource> source_;
    bool cancelLive_ = false;
    std::vector<Finger> fingers_;         // sorted by id
    std::vector<TouchEvent> events_;      // this frame's events (reused)
    std::vector<TouchEvent> deferred_;    // events held over to the next frame
    std::vector<int> deferredIds_;        // fingers with an event held over this frame, sorted
    std::size_t droppedDowns_ = 0;        // downs refused this frame: too many fingers
    std::vector<Touch> touches_;
    std::vector<int> pendingKeys_, keysDown_;
    std::function<bool(int)> uiHitTest_;
    std::vector<std::pair<EventToken, std::function<bool(int)>>> overUiChecks_;
    EventToken nextCheck_ = 0;
    Event<> polled_;
    std::int64_t framesPolled_ = 0;
    std::uint64_t serial_ = 0;
};

}  // namespace tf
