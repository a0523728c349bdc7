// Transition: a shared settings asset that animates a menu's Body when the menu is shown or hidden.
// It holds no per-menu state: each run is a timed routine handed to MenuManager::PlayTransition, so a
// menu has at most one running transition and a new one cancels the old without its end callback.
//   transition->Play(menu, [&] { /* fully shown */ });
//   transition->SetToFrom(menu);   // stop, and put the body in the start pose
#pragma once

#include "engine/assets/Asset.h"
#include "engine/routine/Routine.h"

#include <functional>

namespace MorvalenTools::Menus {
class Menu;
}

namespace MorvalenTools::Menus::Transitions {

class Transition : public tf::Asset {
public:
    virtual void Play(Menu& menu, std::function<void()> onEnd) = 0;
    virtual void SetToFrom(Menu& menu) = 0;
    virtual void SetToTo(Menu& menu) = 0;

    // Hands the routine to the menu manager (or, without one, to the engine's scheduler).
    static void Run(Menu& menu, tf::Routine routine);
    static void Stop(Menu& menu);
    // Called by a routine as it ends: forgets it on the manager, then calls onEnd.
    static void End(Menu* menu, const std::function<void()>& onEnd);
};

}  // namespace MorvalenTools::Menus::Transitions
