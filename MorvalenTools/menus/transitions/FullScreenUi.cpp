#include "MorvalenTools/menus/transitions/FullScreenUi.h"

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Canvas.h"

namespace MorvalenTools::Menus::Transitions {

TF_REGISTER_TYPE(FullScreenUi, "FullScreenUi", "MorvalenTools.Menus.Transitions.FullScreenUi");

void FullScreenUi::LateUpdate() {
    if (!m_rect) m_rect = tf::RectTransform::Of(gameObject());
    if (!m_copy) {
        tf::Transform* parent = transform()->parent();
        tf::Canvas* canvas = parent ? parent->gameObject()->GetComponentInParent<tf::Canvas>(true) : nullptr;
        if (canvas) m_copy = tf::RectTransform::Of(canvas->gameObject());
    }
    if (!m_rect || !m_copy) return;
    // The canvas's laid-out size is what covers the screen; its own size delta is not kept up to date.
    m_rect->SetSizeDelta(m_copy->size());
    // Layout drives the local position, so move the anchored position by the world distance, in canvas units.
    const tf::Vector3 delta = m_copy->transform()->position() - transform()->position();
    const float scale = m_copy->transform()->localScale().x;
    if (scale > 0 && (delta.x != 0 || delta.y != 0))
        m_rect->SetAnchoredPosition(m_rect->anchoredPosition() + tf::Vector2(delta.x, delta.y) / scale);
}

}  // namespace MorvalenTools::Menus::Transitions
