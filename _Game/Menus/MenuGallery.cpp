#include "_Game/Menus/MenuGallery.h"

#include "MorvalenTools/menus/transitions/Transition.h"
#include "engine/reflect/TypeRegistry.h"

#include <memory>

namespace Menus {

TF_REGISTER_TYPE(MenuGallery, "MenuGallery", "Menus.MenuGallery");

void MenuGallery::Start() {
    if (!menus.empty() && !transitionsIn.empty()) StartCoroutine(Cycle());
}

tf::Routine MenuGallery::Cycle() {
    co_await tf::Wait::RealSeconds(firstDelay);
    for (std::size_t i = 0;; i = (i + 1) % transitionsIn.size()) {
        MorvalenTools::Menus::Menu* menu = menus[i % menus.size()].get();
        if (!menu) co_return;
        current_ = static_cast<int>(i);
        if (caption && i < names.size()) caption->SetText(names[i]);
        // The flags are shared with the callbacks, which may come after the gallery is gone. No local with
        // a destructor lives in this loop: GCC 12 destroys such coroutine locals twice.
        *flags_ = Flags{};
        menu->Show([f = flags_] { f->shown = true; }, false, transitionsIn[i].get());
        co_await tf::Wait::Until([f = flags_.get()] { return f->shown; });
        co_await tf::Wait::RealSeconds(hold);
        auto* out = i < transitionsOut.size() ? transitionsOut[i].get() : nullptr;
        menu->Hide([f = flags_] { f->hidden = true; }, out);
        co_await tf::Wait::Until([f = flags_.get()] { return f->hidden; });
        ++completed_;
        co_await tf::Wait::RealSeconds(0.2f);
    }
}

}  // namespace Menus
