// Test rig for the touch layer: a headless engine run with a touch input front, scripted touches and a
// log of every event the touch manager raises, as short texts ("down 0 540,400", "held 0 540,480 +0,+80").
#pragma once

#include "MorvalenTools/touch_input/TouchInputHandler.h"
#include "MorvalenTools/touch_input/TouchManager.h"
#include "engine/app/EngineRunner.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedTouches.h"
#include "engine/object/GameObject.h"

#include <fmt/format.h>

#include <memory>
#include <string>
#include <vector>

namespace TouchInputTests {

using namespace MorvalenTools::TouchInput;

inline const char* Name(SwipeInfo::Direction d) {
    switch (d) {
        case SwipeInfo::Direction::UP: return "UP";
        case SwipeInfo::Direction::RIGHT: return "RIGHT";
        case SwipeInfo::Direction::DOWN: return "DOWN";
        case SwipeInfo::Direction::LEFT: return "LEFT";
    }
    return "?";
}

inline const char* Name(TouchMoveType t) {
    switch (t) {
        case TouchMoveType::None: return "None";
        case TouchMoveType::Up: return "Up";
        case TouchMoveType::Down: return "Down";
        case TouchMoveType::Right: return "Right";
        case TouchMoveType::Left: return "Left";
    }
    return "?";
}

// Subscribes to every event of a manager and writes what it sees.
struct EventLog {
    std::vector<std::string> lines;

    void Attach(TouchManager& m) {
        auto finger = [this](const char* what) {
            return [this, what](FingerTouch& f) {
                lines.push_back(fmt::format("{} {} {},{}", what, f.id, f.current.x, f.current.y));
            };
        };
        m.OnTouchDown.Add(finger("down"));
        m.OnTouchHeld.Add([this](FingerTouch& f) {
            lines.push_back(fmt::format("held {} {},{} {:+},{:+}", f.id, f.current.x, f.current.y, f.delta().x, f.delta().y));
        });
        m.OnTouchUp.Add(finger("up"));
        m.OnTouchUpNoDrag.Add(finger("nodrag"));
        m.OnTouchUpAfterDrag.Add(finger("afterdrag"));
        m.OnTap.Add(finger("tap"));
        m.onSwipe.Add([this](SwipeInfo& s) {
            lines.push_back(fmt::format("swipe {} {} {:.1f}", s.id, Name(s.direction), s.angle));
        });
        m.OnMove.Add([this](TouchMoveType t) { lines.push_back(fmt::format("move {}", Name(t))); });
        m.OnPinchHeld.Add([this](float d) { lines.push_back(fmt::format("pinch {:.2f}", d)); });
        m.OnTurnHeld.Add([this](float a) { lines.push_back(fmt::format("turn {:.2f}", a)); });
    }
    std::vector<std::string> Take() { return std::exchange(lines, {}); }
};

// Makes a front whose author-set fields are in place before it wakes, as a scene file would.
inline TouchInputHandler* MakeFront(std::shared_ptr<TouchManagerSettings> settings, bool autoEnabled,
                                    const char* name = "TouchInput") {
    tf::GameObject* go = tf::GameObject::Create(name);
    go->SetActive(false);
    auto* front = go->AddComponent<TouchInputHandler>();
    front->Settings = std::move(settings);
    front->autoEnabledOnStart = autoEnabled;
    go->SetActive(true);
    return front;
}

struct TouchRig {
    explicit TouchRig(std::shared_ptr<TouchManagerSettings> s = std::make_shared<TouchManagerSettings>(),
                      bool autoEnabled = true)
        : settings(std::move(s)) {
        script = tf::Input::SetSource(std::make_unique<tf::ScriptedTouches>());
        front = MakeFront(settings, autoEnabled);
        manager = TouchInputHandler::TOUCH_MANAGER();
        log.Attach(*manager);
    }
    // Runs until every scripted event was delivered, plus `extra` frames.
    void Run(int extra = 1) {
        runner.RunUntil([&] { return script->finished(); }, 100000);
        runner.RunFrames(extra);
    }

    tf::EngineRunner runner;  // first: the engine outlives everything below
    std::shared_ptr<TouchManagerSettings> settings;
    tf::ScriptedTouches* script = nullptr;
    TouchInputHandler* front = nullptr;
    TouchManager* manager = nullptr;
    EventLog log;
};

using Lines = std::vector<std::string>;

}  // namespace TouchInputTests
