/*
 * Ties five touch manager events to the component's enabled state: enabling adds the handlers and
 * remembers the manager, and disabling removes the same handlers from that remembered manager.
 */
#include "MorvalenTools/touch_input/BaseTouchInput.h"

#include "MorvalenTools/touch_input/TouchInputHandler.h"
#include "MorvalenTools/touch_input/TouchManager.h"
#include "engine/reflect/TypeRegistry.h"

namespace MorvalenTools::TouchInput {

TF_REGISTER_TYPE(BaseTouchInput, "BaseTouchInput", "MorvalenTools.TouchInput.BaseTouchInput");

void BaseTouchInput::OnEnable() {
    TouchManager* manager = TouchInputHandler::TOUCH_MANAGER();
    if (!manager) return;
    manager->OnTouchDown.Add(this, &BaseTouchInput::OnDown);
    manager->OnTouchUp.Add(this, &BaseTouchInput::OnUp);
    manager->OnTap.Add(this, &BaseTouchInput::OnTap);
    manager->OnTouchHeld.Add(this, &BaseTouchInput::OnHeld);
    manager->onSwipe.Add(this, &BaseTouchInput::OnSwipe);
    // Set only once a manager was found, so a component enabled without one has nothing to remove
    // later.
    _subscribed = manager;
}

void BaseTouchInput::OnDisable() {
    // The manager subscribed to, not a fresh lookup: disabling must not create or ask for one.
    TouchManager* manager = _subscribed;
    _subscribed = nullptr;
    // The remembered pointer is compared with the live manager before it is followed, since a
    // manager destroyed at shutdown would leave it dangling.
    if (!manager || manager != TouchInputHandler::FindTouchManager()) return;
    manager->OnTouchDown.Remove(this, &BaseTouchInput::OnDown);
    manager->OnTouchUp.Remove(this, &BaseTouchInput::OnUp);
    manager->OnTap.Remove(this, &BaseTouchInput::OnTap);
    manager->OnTouchHeld.Remove(this, &BaseTouchInput::OnHeld);
    manager->onSwipe.Remove(this, &BaseTouchInput::OnSwipe);
}

}  // namespace MorvalenTools::TouchInput
