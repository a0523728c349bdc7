#include "framework/handlers/ReadyToPlayHandler.h"

#include "MorvalenTools/touch_input/TouchInputHandler.h"
#include "_Game/Menus/MenuStart.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace MorvalenFramework {

using MorvalenTools::TouchInput::FingerTouch;
using MorvalenTools::TouchInput::TouchInputHandler;

void ReadyToPlayHandler::Execute() {
    tf::Log::Info("Ready to play");
    TouchInputHandler* input = TouchInputHandler::INSTANCE();
    if (input) input->SetActive(true);
    auto self = shared_from_this();
    if (auto* touch = input ? TouchInputHandler::TOUCH_MANAGER() : nullptr) {
        // A level that was reloaded before its first touch left its wait behind: only the newest level
        // starts on the next touch, and only once.
        if (_pending) touch->OnNextDown.Remove(_pending);
        _pending = touch->OnNextDown.Add([self](FingerTouch&) {
            _pending = 0;
            self->Continue();
        });
    } else
        tf::Log::Error("[FRAMEWORK] There is no touch input to start the level with");
    tf::Time::SetTimeScale(1);
    if (auto* start = Menus::MenuStart::Instance()) start->Show();
}

}  // namespace MorvalenFramework
