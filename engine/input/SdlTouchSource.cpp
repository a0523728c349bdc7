/*
 * Turns SDL finger, mouse and window events into touch events with small finger ids. Feed filters
 * and converts each event, then passes it to Down, Move, Up or CancelAll, which keep the list of
 * live fingers and append to a queue; Poll empties that queue into the caller's list. A finger is
 * known by its device and finger pair, the mouse being finger 0 of a reserved device. Live fingers
 * outlast a poll, so a held finger keeps its id without sending new events.
 */
#include "engine/input/SdlTouchSource.h"

#include "engine/platform/Screen.h"

#include <SDL.h>

#include <algorithm>

namespace tf {

void SdlTouchSource::SetWindowSize(int width, int height) {
    windowWidth_ = width;
    windowHeight_ = height;
}

// The pointer leads into the live_ vector, so it must not be used after an element is added or
// erased.
SdlTouchSource::Live* SdlTouchSource::Find(std::int64_t device, std::int64_t finger) {
    for (Live& l : live_)
        if (l.device == device && l.finger == finger) return &l;
    return nullptr;
}

// Ends after at most one more try than there are live fingers. With ids 0 and 2 in use it returns
// 1.
int SdlTouchSource::FreeId() const {
    for (int id = 0;; ++id) {
        bool used = false;
        for (const Live& l : live_) used = used || l.id == id;
        if (!used) return id;
    }
}

// Pixels, origin bottom left, kept on the screen: a touch never reports a point the screen lacks.
Vector2 SdlTouchSource::FromNormalized(float x, float y) const {
    // The factor is size minus one, so 1.0 lands on the last pixel and not one past it. SDL's y
    // grows downwards, hence the flip: on a screen 1920 high, y 0.25 becomes 0.75 * 1919 =
    // 1439.25.
    const float w = static_cast<float>(Screen::width() - 1);
    const float h = static_cast<float>(Screen::height() - 1);
    return {std::clamp(x, 0.f, 1.f) * w, (1.f - std::clamp(y, 0.f, 1.f)) * h};
}

Vector2 SdlTouchSource::FromWindow(std::uint32_t windowId, int x, int y) const {
    const int sw = Screen::width(), sh = Screen::height();
    // Mouse positions are in window coordinates; the screen is in drawn pixels (more on high-dpi).
    int ww = windowWidth_, wh = windowHeight_;
    if (SDL_Window* window = windowId != 0 ? SDL_GetWindowFromID(windowId) : nullptr) SDL_GetWindowSize(window, &ww, &wh);
    // A window 800 wide on a 1600 pixel screen gives a scale of 2, so mouse x 400 becomes 800. An
    // unknown window size gives a scale of 1.
    const float sx = ww > 0 ? static_cast<float>(sw) / static_cast<float>(ww) : 1.f;
    const float sy = wh > 0 ? static_cast<float>(sh) / static_cast<float>(wh) : 1.f;
    const float px = std::clamp(static_cast<float>(x) * sx, 0.f, static_cast<float>(sw - 1));
    const float row = std::clamp(static_cast<float>(y) * sy, 0.f, static_cast<float>(sh - 1));
    return {px, static_cast<float>(sh - 1) - row};
}

void SdlTouchSource::Down(std::int64_t device, std::int64_t finger, Vector2 position) {
    if (Live* l = Find(device, finger)) {  // a repeated down: treat as a move
        l->position = position;
        queue_.push_back({TouchEventType::Move, l->id, position});
        return;
    }
    // The id is picked before the finger joins the list, so the new entry can't block its own
    // choice.
    Live l{device, finger, FreeId(), position};
    live_.push_back(l);
    queue_.push_back({TouchEventType::Down, l.id, position});
}

void SdlTouchSource::Move(std::int64_t device, std::int64_t finger, Vector2 position) {
    Live* l = Find(device, finger);
    // Motion of a finger that isn't down is ignored, which is also what drops mouse hovering
    // without the button held. Repeats of the same position queue nothing.
    if (!l || l->position == position) return;
    l->position = position;
    queue_.push_back({TouchEventType::Move, l->id, position});
}

void SdlTouchSource::Up(std::int64_t device, std::int64_t finger, Vector2 position) {
    Live* l = Find(device, finger);
    if (!l) return;  // its down came before a focus loss, or before this source existed
    // The event is queued before the erase, because afterwards l no longer refers to this finger.
    // The freed id can be given out again at once.
    queue_.push_back({TouchEventType::Up, l->id, position});
    live_.erase(live_.begin() + (l - live_.data()));
}

// Each finger is cancelled at its last known position. With the list empty, later motions and ups
// of those fingers find no entry and are ignored until a new down.
void SdlTouchSource::CancelAll() {
    for (const Live& l : live_) queue_.push_back({TouchEventType::Cancel, l.id, l.position});
    live_.clear();
}

void SdlTouchSource::Feed(const SDL_Event& e) {
    switch (e.type) {
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Touches SDL makes up from the mouse: the mouse events themselves are used instead.
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
            const Vector2 p = FromNormalized(e.tfinger.x, e.tfinger.y);
            if (e.type == SDL_FINGERDOWN)
                Down(e.tfinger.touchId, e.tfinger.fingerId, p);
            else if (e.type == SDL_FINGERMOTION)
                Move(e.tfinger.touchId, e.tfinger.fingerId, p);
            else
                Up(e.tfinger.touchId, e.tfinger.fingerId, p);
            return;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Mouse events SDL makes up from touches: the finger events are used instead.
            if (!mouseAsFinger || e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
            if (e.type == SDL_MOUSEBUTTONDOWN)
                Down(kMouseDevice, 0, FromWindow(e.button.windowID, e.button.x, e.button.y));
            else
                Up(kMouseDevice, 0, FromWindow(e.button.windowID, e.button.x, e.button.y));
            return;
        case SDL_MOUSEMOTION:
            if (!mouseAsFinger || e.motion.which == SDL_TOUCH_MOUSEID) return;
            // Sent on whether or not the button is held; Move itself drops it when the mouse isn't
            // a live finger.
            Move(kMouseDevice, 0, FromWindow(e.motion.windowID, e.motion.x, e.motion.y));
            return;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                CancelAll();
            } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                SetWindowSize(e.window.data1, e.window.data2);
            }
            return;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_TERMINATING:
            CancelAll();
            return;
        default:
            return;
    }
}

// Appends to the caller's list in the order the events were fed, then clears the queue so that
// nothing is delivered twice.
void SdlTouchSource::Poll(std::vector<TouchEvent>& events) {
    events.insert(events.end(), queue_.begin(), queue_.end());
    queue_.clear();
}

}  // namespace tf
