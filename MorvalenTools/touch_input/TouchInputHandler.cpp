#include "MorvalenTools/touch_input/TouchInputHandler.h"

#include "engine/app/EngineLoop.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/input/Cursor.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/TypeRegistry.h"

namespace MorvalenTools::TouchInput {

TF_REGISTER_TYPE(TouchInputHandler, "TouchInputHandler", "MorvalenTools.TouchInput.TouchInputHandler");
// Registered here, beside the one class that loads it, so that it is linked wherever a front is.
TF_REGISTER_TYPE(TouchManagerSettings, "TouchManagerSettings", "MorvalenTools.TouchInput.TouchManagerSettings");

void TouchInputHandler::ResetShared() {
    _touchManager.reset();
    Front::Clear();
}

TouchManager* TouchInputHandler::TOUCH_MANAGER() {
    if (_touchManager) return _touchManager.get();
    TouchInputHandler* front = Front::Get();
    if (!front) {
        tf::Log::Error("[TouchInput] TOUCH_MANAGER was requested before any TouchInputHandler exists");
        return nullptr;
    }
    tf::EngineLoop::AtShutdown(&TouchInputHandler::ResetShared);  // one manager per engine run
    std::shared_ptr<TouchManagerSettings> settings = front->Settings.asset();
    if (!settings) settings = tf::Resources::Load<TouchManagerSettings>(kDefaultSettings);
    if (!settings)
        tf::Log::Warningf("[TouchInput] the TouchInputHandler has no Settings and there is no \"{}\" resource; "
                          "the touch manager uses the default settings",
                          kDefaultSettings);
    _touchManager = std::make_unique<TouchManager>(std::move(settings));
    return _touchManager.get();
}

void TouchInputHandler::SetCursorMode(CursorMode mode) {
    if (!USE_CURSOR_MODE) return;
    tf::Cursor::SetLockState(mode == CursorMode::NAV3D ? tf::CursorLockMode::Locked : tf::CursorLockMode::None);
}

void TouchInputHandler::Awake() {
    if (TouchInputHandler* earlier = Front::Get(); earlier && earlier != this) {
        if (earlier->gameObject() == gameObject())
            tf::Destroy(earlier);  // never take the new front down with the old one
        else
            tf::Destroy(earlier->gameObject());
    }
    Front::Set(this);
    if (autoEnabledOnStart) SetActive(true);
}

void TouchInputHandler::SetActive(bool value) {
    if (_pendingSwitch) {
        StopCoroutine(_pendingSwitch);
        _pendingSwitch = {};
    }
    _isInputActive = value;
}

void TouchInputHandler::SetActiveWithDelay(bool value, float delay) {
    if (_pendingSwitch) {
        StopCoroutine(_pendingSwitch);
        _pendingSwitch = {};
    }
    _pendingSwitch = StartCoroutine(DelayInputActivation(value, delay));
}

tf::Routine TouchInputHandler::DelayInputActivation(bool value, float delay) {
    co_await tf::Wait::Seconds(delay);
    // The switch is over: forget the handle rather than stopping the routine that is running now.
    _pendingSwitch = {};
    _isInputActive = value;
}

void TouchInputHandler::Initialise() { SetActive(true); }

void TouchInputHandler::ResetControls() {}

void TouchInputHandler::Update() {
    // Only the current front advances the manager: a replaced front lives until the end of the frame
    // and must not process the same touches a second time.
    if (!_isInputActive || Front::Get() != this) return;
    if (TouchManager* manager = TOUCH_MANAGER()) manager->UpdateTouch();
}

}  // namespace MorvalenTools::TouchInput
