// MenuGallery: drives the MenuGallery scene. It shows the reward and the options menu in turn, each
// with the next of its transitions (in and out), holds it on screen, hides it, and names the
// transition in the caption. The reward menu's button plays the press animation when tapped.
//   {"$type": "MenuGallery", "menus": [{"$id": 10}, {"$id": 20}], "transitionsIn": [...], "names": [...]}
#pragma once

#include "MorvalenTools/MenuManager/Menu.h"
#include "engine/object/Behaviour.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Text.h"

#include <memory>
#include <string>
#include <vector>

namespace Menus {

class MenuGallery final : public tf::Behaviour {
public:
    std::vector<tf::Ref<MorvalenTools::Menus::Menu>> menus;
    std::vector<tf::AssetRef<MorvalenTools::Menus::Transitions::Transition>> transitionsIn;
    std::vector<tf::AssetRef<MorvalenTools::Menus::Transitions::Transition>> transitionsOut;
    std::vector<std::string> names;
    tf::Ref<tf::Text> caption;
    float firstDelay = 0.65f;  // real seconds before the first show
    float hold = 1.0f;         // real seconds a menu stays fully shown

    template <class V> void Fields(V& v) {
        v("menus", menus); v("transitionsIn", transitionsIn); v("transitionsOut", transitionsOut); v("names", names);
        v("caption", caption); v("firstDelay", firstDelay); v("hold", hold);
    }
    TF_VISIT_FIELDS

    // The transition being shown (index into the lists) and how many menus finished a full round.
    int Current() const { return current_; }
    int Completed() const { return completed_; }

    void Start() override;

private:
    tf::Routine Cycle();
    struct Flags {
        bool shown = false, hidden = false;
    };
    std::shared_ptr<Flags> flags_ = std::make_shared<Flags>();
    int current_ = -1;
    int completed_ = 0;
};

}  // namespace Menus
