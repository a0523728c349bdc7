// FullScreenUi: keeps a UI rectangle over the whole of its nearest canvas, whatever the screen.
//   {"$type": "FullScreenUi"}   on the curtain of the Transitioner
#pragma once

#include "engine/object/Behaviour.h"
#include "engine/ui/RectTransform.h"

namespace MorvalenTools::Menus::Transitions {

class FullScreenUi final : public tf::Behaviour {
public:
    void LateUpdate() override;

private:
    tf::Ref<tf::RectTransform> m_rect;
    tf::Ref<tf::RectTransform> m_copy;
};

}  // namespace MorvalenTools::Menus::Transitions
