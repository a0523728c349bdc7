// TouchInputHandler: the scene component that fronts touch input. It owns the single TouchManager,
// advances it once per frame while input is active, and switches input on and off, at once or after a
// delay. The last front created wins (it destroys the earlier front's object); the manager and its
// subscriptions outlive every front.
//   TouchInputHandler::INSTANCE()->SetActiveWithDelay(true, 0.5f);
//   TouchInputHandler::TOUCH_MANAGER()->OnNextDown.Add([&](FingerTouch&) { ... });
#pragma once

#include "MorvalenTools/core/InstanceSlot.h"

#include "MorvalenTools/touch_input/TouchManager.h"
#include "MorvalenTools/touch_input/TouchManagerSettings.h"
#include "engine/assets/AssetRef.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Object.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/routine/Routine.h"

#include <memory>

namespace MorvalenTools::TouchInput {

enum class CursorMode { NAV3D = 0, MENU = 1 };

class TouchInputHandler : public tf::Behaviour {
public:
    // Touches are turned into events before the frame's other behaviours update.
    static constexpr int ExecutionOrder = -1000;

    // The current front; empty once it is destroyed.
    static TouchInputHandler* INSTANCE() { return Front::Get(); }
    // The single manager, created on the first request from the front's settings and kept for the rest
    // of the run. Asking before any front exists is an error (logged; null).
    static TouchManager* TOUCH_MANAGER();
    // The manager if it was created, without creating it.
    static TouchManager* FindTouchManager() { return _touchManager.get(); }
    // Enables SetCursorMode; nothing sets it.
    static inline bool USE_CURSOR_MODE = false;
    static void SetCursorMode(CursorMode mode);

    bool IsInputActive() const { return _isInputActive; }
    void SetActive(bool value);
    // Switches input after `delay` seconds of game time, unless another switch comes first.
    void SetActiveWithDelay(bool value, float delay);
    bool HasPendingSwitch() const { return static_cast<bool>(_pendingSwitch); }

    virtual void Initialise();
    virtual void ResetControls();
    bool PlayerControllerReady() const { return true; }

    // The resource used when a front has no settings of its own.
    static constexpr const char* kDefaultSettings = "TouchManagerSettings";

    // Author-set: the settings the manager is created from (empty: the kDefaultSettings resource).
    tf::AssetRef<TouchManagerSettings> Settings;
    // Author-set: switch input on at creation.
    bool autoEnabledOnStart = false;

    template <class V>
    void Fields(V& v) {
        v("Settings", Settings);
        v("autoEnabledOnStart", autoEnabledOnStart);
    }
    TF_VISIT_FIELDS

    void Awake() override;
    void Update() override;

private:
    tf::Routine DelayInputActivation(bool value, float delay);
    static void ResetShared();

    // The front is kept as the toolkit's singletons keep theirs; it is not one of them (no policies, no
    // lookup): the last one created wins.
    using Front = MorvalenTools::Core::DesignPatterns::InstanceSlot<TouchInputHandler>;
    static inline std::unique_ptr<TouchManager> _touchManager;
    bool _isInputActive = false;
    tf::RoutineHandle _pendingSwitch;
};

}  // namespace MorvalenTools::TouchInput
