/*
 * Group settings are combined on demand by walking from an object up through its parents. Enabling
 * or disabling a group only invalidates its node in the UiModule.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/object/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/UiModule.h"

namespace tf {

TF_REGISTER_TYPE(CanvasGroup, "CanvasGroup");

void CanvasGroup::OnEnable() {
    if (auto* m = UiModule::current()) m->InvalidateNode(gameObject());
}
void CanvasGroup::OnDisable() {
    if (auto* m = UiModule::current()) m->InvalidateNode(gameObject());
}

CanvasGroup::Effect CanvasGroup::EffectOn(const GameObject* go) {
    Effect e;
    for (const GameObject* g = go; g; g = g->parent()) {
        auto* group = g->GetComponent<CanvasGroup>();
        if (!group || !group->isActiveAndEnabled()) continue;
        // Alphas multiply: 0.5 inside 0.5 gives 0.25.
        e.alpha *= group->alpha;
        e.interactable = e.interactable && group->interactable;
        e.blocksRaycasts = e.blocksRaycasts && group->blocksRaycasts;
        // Checked after this group's own values are in, so only the groups above it are left out.
        if (group->ignoreParentGroups) break;
    }
    return e;
}

}  // namespace tf
