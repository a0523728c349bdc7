// PointerTouches: the platform's fingers and mouse as a TouchSource. A back end reports what its OS
// delivers (finger downs, moves and ups by device and finger; the left mouse button as a finger) and
// the input system reads them in the next poll phase. Losing focus or going to the background cancels
// every live touch, so nothing stays held while the player is away.
//
// Finger ids are small and reused: a new finger takes the lowest id not in use, so the first finger
// (or the mouse, when nothing else is down) is finger 0.
#pragma once

#include "engine/platform/TouchSource.h"

#include <cstdint>
#include <vector>

namespace tf {

enum class PointerPhase : std::uint8_t { Down, Move, Up };

class PointerTouches final : public TouchSource {
public:
    PointerTouches();

    // A finger at normalised window coordinates (0..1, origin top left, as platforms report them).
    void Finger(PointerPhase phase, std::int64_t device, std::int64_t finger, float x, float y);
    // The mouse at window coordinates (origin top left); only the left button is a finger.
    void Mouse(PointerPhase phase, int x, int y);
    void CancelAll();

    // The window's size in window coordinates, to map mouse positions to Screen pixels when the two
    // differ (high-dpi displays); unset, they are taken to be the same.
    void SetWindowSize(int width, int height);
    bool mouseAsFinger = true;

    void Poll(std::vector<TouchEvent>& events) override;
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
    void Apply(PointerPhase phase, std::int64_t device, std::int64_t finger, Vector2 position);
    Vector2 FromNormalized(float x, float y) const;
    Vector2 FromWindow(int x, int y) const;

    std::vector<Live> live_;
    std::vector<TouchEvent> queue_;
    int windowWidth_ = 0;
    int windowHeight_ = 0;
};

}  // namespace tf
