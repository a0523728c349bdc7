// TouchManager: turns the platform's touches into finger records and gesture events: down, held (every
// frame while down), up, tap, swipe, one movement type per touch, two-finger pinch and turn.
// Created once by TouchInputHandler from a settings asset and advanced by it once per frame while input
// is active. Events are raised synchronously from UpdateTouch, in subscription order.
//   auto* touch = TouchInputHandler::TOUCH_MANAGER();
//   touch->OnTouchHeld.Add(this, &TilePuzzle::OnTouchHeld);
//   touch->OnNextDown.Add([&](FingerTouch&) { Continue(); });   // once, at the next touch down
#pragma once

#include "MorvalenTools/touch_input/FingerTouch.h"
#include "MorvalenTools/touch_input/SwipeInfo.h"
#include "MorvalenTools/touch_input/TouchManagerSettings.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace MorvalenTools::TouchInput {

enum class TouchState { NONE = 0, SINGLE = 1, DOUBLE = 2 };
enum class TouchMoveType { None = 0, Up = 1, Down = 2, Right = 3, Left = 4 };

// The events' types, by the names of their handler kinds.
using TouchMoveAction = tf::Event<FingerTouch&>;
using TouchMoveEvent = tf::Event<TouchMoveType>;
using TwoFingerAction = tf::Event<float>;

class TouchManager {
public:
    // Null settings: the defaults of a new settings asset.
    explicit TouchManager(std::shared_ptr<TouchManagerSettings> settings);

    // Processes one frame of the platform's touches.
    void UpdateTouch();

    // The zone in pixels, from fractions of the screen size at the time of the call.
    void SetRectZone(const tf::Rect& rectZone);
    bool IsTouchInRectZone(tf::Vector2 pos) const;
    void ActivateMoveTypes();
    void DeactivateMoveTypes();
    // Movement-type thresholds: (1 - s clamped to 0..1) x the screen size, in pixels per second.
    void SetSensitivity(float sensitivity);
    bool DetectMoveTypes(tf::Vector2 delta, TouchMoveType& moveType) const;
    bool IsDragRestrictionApply(tf::Vector2 delta) const;

    void OnDown(FingerTouch& finger);
    void OnHeld(FingerTouch& finger);
    void OnUp(FingerTouch& finger);
    void OnPinch(float distance);
    void OnTurn(float angle);
    void DetectTouchState();

    const tf::Rect& InputRect() const { return _inputRect; }
    void SetInputRect(const tf::Rect& rect) { _inputRect = rect; }
    TouchState CurrentTouchState() const { return _currentTouchState; }
    void SetCurrentTouchState(TouchState state) { _currentTouchState = state; }
    TouchMoveType LastMoveType() const { return _lastMoveType; }
    void SetLastMoveType(TouchMoveType type) { _lastMoveType = type; }
    tf::Vector2 MoveTypeTresholds() const { return _moveTypeTresholds; }
    void SetMoveTypeTresholds(tf::Vector2 thresholds) { _moveTypeTresholds = thresholds; }

    TouchManagerSettings& settings() const { return *_settings; }
    const SwipeInfo& swipe() const { return _swipe; }
    float swipeTimer() const { return _swipeTimer; }
    bool oneMoveTypePerTouch() const { return _oneMoveTypePerTouch; }
    int slotCount() const { return static_cast<int>(_currentFinger.size()); }
    // The live record of a slot, or null.
    const FingerTouch* currentFinger(int slot) const;

    TouchMoveAction OnTouchDown;
    TouchMoveAction OnNextDown;  // one-shot
    TouchMoveAction OnTouchHeld;
    TouchMoveAction OnTouchUp;
    TouchMoveAction OnTouchUpNoDrag;
    TouchMoveAction OnTouchUpAfterDrag;
    TouchMoveAction OnTap;
    TouchMoveAction OnNextTap;   // one-shot
    tf::Event<SwipeInfo&> onSwipe;
    tf::Event<SwipeInfo&> onNextSwipe;   // one-shot
    TouchMoveEvent OnMove;
    TwoFingerAction OnPinchHeld;
    TwoFingerAction OnTurnHeld;

private:
    void TouchByTouch(float dt);
    void TwoFinger();

    std::shared_ptr<TouchManagerSettings> _settings;
    tf::Rect _inputRect;
    TouchState _currentTouchState = TouchState::NONE;
    bool _oneMoveTypePerTouch = false;
    TouchMoveType _lastMoveType = TouchMoveType::None;
    tf::Vector2 _moveTypeTresholds{0};
    std::vector<tf::Vector2> _previousPos;
    std::vector<std::optional<FingerTouch>> _currentFinger;
    SwipeInfo _swipe;
    float _swipeTimer = 0;
};

}  // namespace MorvalenTools::TouchInput
