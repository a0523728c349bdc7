// SdlTouchSource: touches from SDL events. Real finger events are used where the OS delivers them; on a
// desktop the left mouse button is a finger too. Losing the window's focus (or the app going to the
// background) cancels every live touch, so nothing stays held while the player is away.
//
// The window hands every SDL event to Feed(); events collected between two frames are read in the next
// poll phase. Finger ids are small and reused: a new finger takes the lowest id not in use, so the
// first finger (or the mouse, when nothing else is down) is finger 0.
#pragma once

#include "engine/input/TouchSource.h"

#include <cstdint>
#include <vector>

union SDL_Event;

namespace tf {

class SdlTouchSource final : public TouchSource {
public:
    void Feed(const SDL_Event& event);
    void Poll(std::vector<TouchEvent>& events) override;

    // The window's size in SDL window coordinates, to map mouse positions to Screen pixels when they
    // differ (high-dpi displays). The size of the event's SDL window is used when there is one; else
    // this size (also kept up to date by resize events); else the two are taken to be the same.
    void SetWindowSize(int width, int height);
    bool mouseAsFinger = true;

    int liveCount() const { return static_cast<int>(live_.size()); }

private:
    static constexpr std::int64_t kMouseDevice = INT64_MIN;  // no touch device has this id
    struct Live {
        std::int64_t device = 0;
        std::int64_t finger = 0;
        int id = 0;
        Vector2 position{0};
    };
    Live* Find(std::int64_t device, std::int64_t finger);
    int FreeId() const;
    void Down(std::int64_t device, std::int64_t finger, Vector2 position);
    void Move(std::int64_t device, std::int64_t finger, Vector2 position);
    void Up(std::int64_t device, std::int64_t finger, Vector2 position);
    void CancelAll();
    Vector2 FromNormalized(float x, float y) const;
    Vector2 FromWindow(std::uint32_t windowId, int x, int y) const;

    std::vector<Live> live_;
    std::vector<TouchEvent> queue_;
    int windowWidth_ = 0;
    int windowHeight_ = 0;
};

}  // namespace tf
