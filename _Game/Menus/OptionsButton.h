// OptionsButton: the small gear that opens the options panel; put its template on any screen.
//   {"$type": "OptionsButton", "_button": {"$id": 3}}
#pragma once

#include "MorvalenTools/menus/buttons/MenuButton.h"
#include "engine/object/Behaviour.h"
#include "engine/reflect/FieldVisitor.h"

namespace Menus {

class OptionsButton final : public tf::Behaviour {
public:
    tf::Ref<MorvalenTools::Menus::Buttons::MenuButton> _button;

    template <class V> void Fields(V& v) { v("_button", _button); }
    TF_VISIT_FIELDS

    void Awake() override;
    void OnDestroy() override;

private:
    void Open();
};

}  // namespace Menus
