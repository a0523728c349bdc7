// EventSystem: turns the frame's touches into pointer events on UI components, front to back through
// the canvases (UiModule::Raycast: sorting order, raycast targets, masks, canvas groups), and answers
// Input::IsPointerOverUI(fingerId) for the touch manager. Exactly one is current: a second one that is
// enabled while another is current logs a warning and stays idle.
// In scene files: {"$type": "EventSystem", "dragThreshold": 10}
#pragma once

#include "engine/core/Event.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Object.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/ui/PointerEvents.h"

#include <vector>

namespace tf {

class EventSystem final : public Behaviour {
public:
    static constexpr int ExecutionOrder = -1000;  // before the behaviours that read IsPointerOverUI
    ~EventSystem() override;

    static EventSystem* current() { return current_; }
    // Whether the finger is over a raycast target (false for fingers not down).
    bool IsPointerOverGameObject(int fingerId) const;
    // The front-most raycast target at a screen point, or nullptr.
    GameObject* RaycastAt(const Vector2& screen) const;

    float dragThreshold = 10;

    template <class V> void Fields(V& v) { v("dragThreshold", dragThreshold); }
    TF_VISIT_FIELDS

    void Update() override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Pointer {
        int id = 0;
        PointerEventData data;
        Ref<GameObject> press, drag, enter, clickTarget;
        bool live = false;
    };
    Pointer& PointerFor(int id);
    static inline EventSystem* current_ = nullptr;
    std::vector<Pointer> pointers_;
};

}  // namespace tf
