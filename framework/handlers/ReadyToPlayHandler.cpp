#include "framework/handlers/ReadyToPlayHandler.h"

#include "MorvalenTools/touch_input/TouchInputHandler.h"
#include "_Game/Menus/MenuStart.h"
#include "engine/app/EngineLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiModule.h"

namespace MorvalenFramework {

using MorvalenTools::TouchInput::FingerTouch;
using MorvalenTools::TouchInput::TouchInputHandler;

namespace {
// The level starts on a touch of the start screen itself. A touch on something drawn over it, or on
// another of its buttons (the options gear and the panel it opens), belongs to that.
bool StartsTheLevel(const FingerTouch& finger) {
    const Menus::MenuStart* start = Menus::MenuStart::Existing();
    tf::UiModule* ui = tf::UiModule::current();
    tf::UiModule::Hit hit;
    if (!start || !start->_button || !ui || !ui->Raycast(finger.current, hit)) return true;
    for (tf::GameObject* g = hit.gameObject; g; g = g->parent()) {
        if (g == start->_button->gameObject()) return true;
        if (g->GetComponent<tf::Button>()) return false;
    }
    return false;
}
}  // namespace

void ReadyToPlayHandler::WaitForTouch(const std::shared_ptr<FrameworkHandler>& self, MorvalenTools::TouchInput::TouchManager& touch) {
    _pending = touch.OnNextDown.Add([self, &touch](FingerTouch& finger) {
        if (!StartsTheLevel(finger)) {
            WaitForTouch(self, touch);
            return;
        }
        _pending = 0;
        self->Continue();
    });
}

void ReadyToPlayHandler::Execute() {
    tf::Log::Info("Ready to play");
    TouchInputHandler* input = TouchInputHandler::INSTANCE();
    if (input) input->SetActive(true);
    auto self = shared_from_this();
    if (auto* touch = input ? TouchInputHandler::TOUCH_MANAGER() : nullptr) {
        // A level that was reloaded before its first touch left its wait behind: only the newest level
        // starts on the next touch, and only once.
        if (_pending) touch->OnNextDown.Remove(_pending);
        tf::EngineLoop::AtShutdown([] { _pending = 0; });  // tokens belong to one run's touch manager
        WaitForTouch(self, *touch);
    } else
        tf::Log::Error("[FRAMEWORK] There is no touch input to start the level with");
    tf::Time::SetTimeScale(1);
    if (auto* start = Menus::MenuStart::Instance()) start->Show();
}

}  // namespace MorvalenFramework
