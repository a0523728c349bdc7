#include "engine/platform/PointerTouches.h"

#include "engine/platform/Screen.h"

#include <algorithm>

namespace tf {

PointerTouches::PointerTouches() {
    // Ten fingers and a frame's worth of their events: reading touches never allocates.
    live_.reserve(10);
    queue_.reserve(64);
}

void PointerTouches::SetWindowSize(int width, int height) {
    windowWidth_ = width;
    windowHeight_ = height;
}

PointerTouches::Live* PointerTouches::Find(std::int64_t device, std::int64_t finger) {
    for (Live& l : live_)
        if (l.device == device && l.finger == finger) return &l;
    return nullptr;
}

int PointerTouches::FreeId() const {
    for (int id = 0;; ++id) {
        bool used = false;
        for (const Live& l : live_) used = used || l.id == id;
        if (!used) return id;
    }
}

// Pixels, origin bottom left, kept on the screen: a touch never reports a point the screen lacks.
Vector2 PointerTouches::FromNormalized(float x, float y) const {
    const float w = static_cast<float>(Screen::width() - 1);
    const float h = static_cast<float>(Screen::height() - 1);
    return {std::clamp(x, 0.f, 1.f) * w, (1.f - std::clamp(y, 0.f, 1.f)) * h};
}

Vector2 PointerTouches::FromWindow(int x, int y) const {
    const int sw = Screen::width(), sh = Screen::height();
    // Mouse positions are in window coordinates; the screen is in drawn pixels (more on high-dpi).
    const float sx = windowWidth_ > 0 ? static_cast<float>(sw) / static_cast<float>(windowWidth_) : 1.f;
    const float sy = windowHeight_ > 0 ? static_cast<float>(sh) / static_cast<float>(windowHeight_) : 1.f;
    const float px = std::clamp(static_cast<float>(x) * sx, 0.f, static_cast<float>(sw - 1));
    const float row = std::clamp(static_cast<float>(y) * sy, 0.f, static_cast<float>(sh - 1));
    return {px, static_cast<float>(sh - 1) - row};
}

void PointerTouches::Apply(PointerPhase phase, std::int64_t device, std::int64_t finger, Vector2 position) {
    Live* l = Find(device, finger);
    switch (phase) {
        case PointerPhase::Down:
            if (l) {  // a repeated down: treat as a move
                l->position = position;
                queue_.push_back({TouchEventType::Move, l->id, position});
                return;
            }
            live_.push_back({device, finger, FreeId(), position});
            queue_.push_back({TouchEventType::Down, live_.back().id, position});
            return;
        case PointerPhase::Move:
            if (!l || l->position == position) return;
            l->position = position;
            queue_.push_back({TouchEventType::Move, l->id, position});
            return;
        case PointerPhase::Up:
            if (!l) return;  // its down came before a focus loss, or before this source existed
            queue_.push_back({TouchEventType::Up, l->id, position});
            live_.erase(live_.begin() + (l - live_.data()));
            return;
    }
}

void PointerTouches::Finger(PointerPhase phase, std::int64_t device, std::int64_t finger, float x, float y) {
    Apply(phase, device, finger, FromNormalized(x, y));
}

void PointerTouches::Mouse(PointerPhase phase, int x, int y) {
    if (!mouseAsFinger) return;
    Apply(phase, kMouseDevice, 0, FromWindow(x, y));
}

void PointerTouches::CancelAll() {
    for (const Live& l : live_) queue_.push_back({TouchEventType::Cancel, l.id, l.position});
    live_.clear();
}

void PointerTouches::Poll(std::vector<TouchEvent>& events) {
    events.insert(events.end(), queue_.begin(), queue_.end());
    queue_.clear();
}

}  // namespace tf
