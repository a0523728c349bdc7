/*
 * Polls the platform's touches once per UpdateTouch and routes them either to TouchByTouch, which
 * keeps one record per finger identifier and drives OnDown, OnHeld and OnUp, or to TwoFinger,
 * which passes on the pinch and turn from PinchDetector. The finger methods raise the events and
 * share a single swipe and a single movement flag between all fingers. The swipe starts in OnDown,
 * is timed in UpdateTouch and is judged in OnUp, so it depends on that order.
 */
#include "MorvalenTools/touch_input/TouchManager.h"

#include "MorvalenTools/touch_input/PinchDetector.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"

#include <algorithm>
#include <cmath>

namespace MorvalenTools::TouchInput {

TouchManager::TouchManager(std::shared_ptr<TouchManagerSettings> settings)
    : _settings(settings ? std::move(settings) : std::make_shared<TouchManagerSettings>()) {
    SetRectZone(_settings->touchRectArea);
    // Settings made in code skip the asset's range check: never allocate past what a screen delivers.
    const auto slots = static_cast<std::size_t>(
        std::clamp(_settings->MaxSimultaneousTouch, 0, TouchManagerSettings::kMaxSimultaneousTouch));
    _previousPos.assign(slots, tf::Vector2(0));
    _currentFinger.assign(slots, std::nullopt);
}

const FingerTouch* TouchManager::currentFinger(int slot) const {
    if (slot < 0 || slot >= slotCount()) return nullptr;
    const auto& f = _currentFinger[static_cast<std::size_t>(slot)];
    return f ? &*f : nullptr;
}

void TouchManager::SetRectZone(const tf::Rect& r) {
    const auto w = static_cast<float>(tf::Screen::width());
    const auto h = static_cast<float>(tf::Screen::height());
    _inputRect = tf::Rect(r.x * w, r.y * h, r.width * w, r.height * h);
}

bool TouchManager::IsTouchInRectZone(tf::Vector2 pos) const {
    if (!_settings->useRectZone) return true;
    return _inputRect.Contains(pos) != _settings->touchZoneInverse;
}

void TouchManager::ActivateMoveTypes() {
    _settings->useMoveType = true;
    SetSensitivity(_settings->moveTypeSensitivity);
}

void TouchManager::DeactivateMoveTypes() { _settings->useMoveType = false; }

void TouchManager::SetSensitivity(float sensitivity) {
    // Higher sensitivity lowers the speed needed: 0.75 on a screen 1080 pixels wide gives 0.25 x
    // 1080 = 270 pixels per second.
    const float factor = 1.f - tf::Mathf::Clamp01(sensitivity);
    _moveTypeTresholds = {factor * static_cast<float>(tf::Screen::width()),
                          factor * static_cast<float>(tf::Screen::height())};
}

bool TouchManager::DetectMoveTypes(tf::Vector2 delta, TouchMoveType& moveType) const {
    const float dt = tf::Time::unscaledDeltaTime();
    if (dt <= 0) return false;  // no time passed: no speed to speak of
    const float vx = delta.x / dt;
    // Horizontal speed is tested first, so a diagonal move past both limits reports Left or Right.
    // With a limit of 540, 12 pixels in 0.016 seconds is 750 pixels per second and gives Right.
    if (std::fabs(vx) > _moveTypeTresholds.x) {
        moveType = vx < 0 ? TouchMoveType::Left : TouchMoveType::Right;
        return true;
    }
    const float vy = delta.y / dt;
    if (std::fabs(vy) > _moveTypeTresholds.y) {
        moveType = vy < 0 ? TouchMoveType::Down : TouchMoveType::Up;
        return true;
    }
    return false;
}

// Either axis alone is enough: at 0.1 on a 1080 by 1920 screen, more than 108 pixels sideways or
// 192 up or down is a drag.
bool TouchManager::IsDragRestrictionApply(tf::Vector2 delta) const {
    return std::fabs(delta.x) > _settings->dragTreshold * static_cast<float>(tf::Screen::width()) ||
           std::fabs(delta.y) > _settings->dragTreshold * static_cast<float>(tf::Screen::height());
}

void TouchManager::DetectTouchState() {
    const int count = tf::Input::touchCount();
    _currentTouchState = count >= 2 ? TouchState::DOUBLE : count == 1 ? TouchState::SINGLE : TouchState::NONE;
}

void TouchManager::UpdateTouch() {
    // Gestures are timed in real seconds, so a slowed-down game does not stretch a tap or a swipe.
    const float dt = tf::Time::unscaledDeltaTime();
    // DOUBLE is not detected afresh: it holds until TwoFinger finds at most one touch or
    // TouchByTouch handles a release, so in two-finger mode the frame where the count drops still
    // belongs to TwoFinger.
    if (_currentTouchState != TouchState::DOUBLE) DetectTouchState();

    if (_swipe.started) {
        // The swipe is cancelled on the frame after the timer runs out: with a maximum of 1 second
        // and frames of 0.25, four frames bring it to 0 and the fifth cancels.
        if (_swipeTimer > 0)
            _swipeTimer -= dt;
        else
            _swipe.Cancel();
    }

    if (_currentTouchState == TouchState::SINGLE || _settings->overrideDoubleTouchMode)
        TouchByTouch(dt);
    else
        TwoFinger();
}

void TouchManager::TouchByTouch(float dt) {
    const std::vector<tf::Touch>& touches = tf::Input::touches();
    if (touches.empty()) return;
    const std::size_t slots = _currentFinger.size();
    // The setting can change at run time, so it is read again here, but it cannot raise the limit
    // past the slots allocated in the constructor.
    const std::size_t n = std::min({slots, static_cast<std::size_t>(std::max(_settings->MaxSimultaneousTouch, 0)),
                                    touches.size()});
    for (std::size_t i = 0; i < n; ++i) {
        const tf::Touch touch = touches[i];  // a copy: subscribers may change the input source
        if (touch.fingerId < 0 || static_cast<std::size_t>(touch.fingerId) >= slots) continue;
        const auto slot = static_cast<std::size_t>(touch.fingerId);
        auto& record = _currentFinger[slot];

        switch (touch.phase) {
            case tf::TouchPhase::Began: {
                if (!IsTouchInRectZone(touch.position)) return;
                FingerTouch f;
                f.id = touch.fingerId;
                f.current = f.start = f.previous = touch.position;
                f.isOverUI = tf::Input::IsPointerOverUI(touch.fingerId);
                f.holdDuration = 0;
                record = f;
                OnDown(*record);
                break;
            }
            case tf::TouchPhase::Moved:
            case tf::TouchPhase::Stationary: {
                if (!IsTouchInRectZone(touch.position)) return;
                const bool isNew = !record.has_value();
                if (isNew) {
                    FingerTouch f;
                    f.id = touch.fingerId;
                    f.start = touch.position;
                    record = f;
                }
                record->current = touch.position;
                // A record made late (the touch began outside the zone or while input was off) starts
                // from where the finger is: the slot's old position belongs to an earlier touch.
                record->previous = isNew ? touch.position : _previousPos[slot];
                record->isOverUI = tf::Input::IsPointerOverUI(touch.fingerId);
                record->holdDuration += dt;
                // A late record still gets its down before its first held, and its swipe starts
                // from here.
                if (isNew) OnDown(*record);
                OnHeld(*record);
                break;
            }
            case tf::TouchPhase::Ended:
                // Without a record no down was raised for this finger, so no release is either.
                // The record is cleared only after OnUp, whose subscribers hold a reference to it.
                if (record) OnUp(*record);
                _currentTouchState = TouchState::NONE;
                record.reset();
                break;
            case tf::TouchPhase::Cancelled:
                break;
        }
        _previousPos[slot] = touch.position;
    }
}

void TouchManager::TwoFinger() {
    if (_currentTouchState != TouchState::DOUBLE) return;
    if (_settings->useTwoFingerTouch) {
        PinchDetector::CalculatePinch();
        if (PinchDetector::pinchDistanceDelta != 0) OnPinch(PinchDetector::pinchDistanceDelta);
        if (PinchDetector::turnAngleDelta != 0) OnTurn(PinchDetector::turnAngleDelta);
    }
    if (tf::Input::touchCount() <= 1) _currentTouchState = TouchState::NONE;
}

void TouchManager::OnDown(FingerTouch& finger) {
    OnTouchDown.Invoke(finger);
    if (!OnNextDown.empty()) OnNextDown.TakeAll().Invoke(finger);
    _oneMoveTypePerTouch = true;
    // One swipe serves all fingers, so a second finger going down restarts it from that finger's
    // position.
    _swipe.id = finger.id;
    _swipe.start = finger.current;
    _swipe.started = true;
    _swipe.ended = false;
    _swipe.cancelled = false;
    _swipeTimer = _settings->swipeMaxDuration;
}

void TouchManager::OnHeld(FingerTouch& finger) {
    OnTouchHeld.Invoke(finger);
    TouchMoveType type = TouchMoveType::None;
    if (_settings->useMoveType && _oneMoveTypePerTouch && DetectMoveTypes(finger.delta(), type)) {
        OnMove.Invoke(type);
        // Set after the event, so a handler that calls LastMoveType during OnMove still gets the
        // previous movement.
        _lastMoveType = type;
        _oneMoveTypePerTouch = false;
    }
}

void TouchManager::OnUp(FingerTouch& finger) {
    if (_settings->useDragRestriction && IsDragRestrictionApply(finger.current - finger.start))
        OnTouchUpAfterDrag.Invoke(finger);
    else
        OnTouchUpNoDrag.Invoke(finger);
    // A tap is judged by hold time alone, not distance: with the default settings, a flick of 600
    // pixels in 0.08 seconds raises OnTap here and onSwipe below.
    if (finger.holdDuration <= _settings->TapTreshold) OnTap.Invoke(finger);
    OnTouchUp.Invoke(finger);
    if (!OnNextTap.empty()) OnNextTap.TakeAll().Invoke(finger);

    // End works out the length tested next but leaves the cancelled flag alone, so a swipe that
    // ran out of time raises nothing at release.
    _swipe.End(finger.current);
    if (!_swipe.cancelled && _swipe.length >= _settings->swipeMinLength) {
        onSwipe.Invoke(_swipe);
        if (!onNextSwipe.empty()) onNextSwipe.TakeAll().Invoke(_swipe);
    }
}

void TouchManager::OnPinch(float distance) { OnPinchHeld.Invoke(distance); }
void TouchManager::OnTurn(float angle) { OnTurnHeld.Invoke(angle); }

}  // namespace MorvalenTools::TouchInput
