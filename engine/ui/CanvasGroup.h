// CanvasGroup: fades and switches off a whole subtree of UI at once (menu transitions).
//   alpha multiplies the alpha of every graphic below; interactable = false disables the buttons below;
//   blocksRaycasts = false lets touches pass through the subtree; ignoreParentGroups starts afresh
//   instead of combining with the groups above.
// In scene files: {"$type": "CanvasGroup", "alpha": 1, "interactable": true, "blocksRaycasts": true}
#pragma once

#include "engine/object/Behaviour.h"
#include "engine/reflect/FieldVisitor.h"

namespace tf {

class GameObject;

class CanvasGroup final : public Behaviour {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // The combined effect of the enabled groups on `go` and above it.
    struct Effect {
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static Effect EffectOn(const GameObject* go);

    template <class V> void Fields(V& v) {
        v("alpha", alpha); v("interactable", interactable); v("blocksRaycasts", blocksRaycasts);
        v("ignoreParentGroups", ignoreParentGroups);
    }
    TF_VISIT_FIELDS

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace tf
