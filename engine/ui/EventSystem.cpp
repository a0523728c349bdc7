/*
 * Turns the frame's touches into pointer events for UI objects. Update raycasts under each finger,
 * looks up the parents for the nearest object that handles an event, and calls the enabled
 * handlers on it. What was found at the press is kept per finger until it lifts, so later drag, up
 * and click events go to the object first pressed. One EventSystem is current at a time; it also
 * answers the input code's question whether a finger is over UI.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/UiModule.h"

namespace tf {

TF_REGISTER_TYPE(EventSystem, "EventSystem");

namespace {

// The nearest object at or above `go` with an enabled component implementing I.
template <class I>
GameObject* HandlerOf(GameObject* go, I** handler = nullptr) {
    // A touch on a button's label thus reaches the button above it.
    for (GameObject* g = go; g; g = g->parent()) {
        for (const auto& c : g->components()) {
            auto* h = dynamic_cast<I*>(c.get());
            if (!h) continue;
            if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !b->isActiveAndEnabled()) continue;
            if (handler) *handler = h;
            return g;
        }
    }
    return nullptr;
}

template <class I, class F>
void Send(GameObject* go, F&& call) {
    if (!go) return;
    for (const auto& c : go->components()) {
        auto* h = dynamic_cast<I*>(c.get());
        if (!h) continue;
        // Tested per component, as one object can hold enabled and disabled handlers side by side.
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !b->isActiveAndEnabled()) continue;
        call(*h);
    }
}

}  // namespace

EventSystem::~EventSystem() {
    if (current_ == this) {
        current_ = nullptr;
        // The hit test set in OnEnable captures this, so it has to go with the object.
        Input::SetUIHitTest(nullptr);
    }
}

void EventSystem::OnEnable() {
    if (current_ && current_ != this) {
        Log::Warning("[UI] There can be only one active EventSystem; this one stays idle");
        // An idle system doesn't take over when the current one is disabled; it has to be enabled
        // again.
        return;
    }
    current_ = this;
    Input::SetUIHitTest([this](int finger) { return IsPointerOverGameObject(finger); });
}

void EventSystem::OnDisable() {
    if (current_ != this) return;
    current_ = nullptr;
    Input::SetUIHitTest(nullptr);
    // Presses in progress are dropped without up or exit events.
    pointers_.clear();
}

GameObject* EventSystem::RaycastAt(const Vector2& screen) const {
    UiModule* m = UiModule::current();
    UiModule::Hit hit;
    return m && m->Raycast(screen, hit) ? hit.gameObject : nullptr;
}

bool EventSystem::IsPointerOverGameObject(int fingerId) const {
    for (const Touch& t : Input::touches())
        if (t.fingerId == fingerId) return RaycastAt(t.position) != nullptr;
    // A finger id that isn't among the current touches counts as not over UI.
    return false;
}

EventSystem::Pointer& EventSystem::PointerFor(int id) {
    for (auto& p : pointers_)
        if (p.id == id) return p;
    pointers_.push_back({});
    pointers_.back().id = id;
    return pointers_.back();
}

void EventSystem::Update() {
    if (current_ != this) return;
    for (const Touch& t : Input::touches()) {
        Pointer& p = PointerFor(t.fingerId);
        PointerEventData& e = p.data;
        e.pointerId = t.fingerId;
        // Must come before the next line overwrites the previous position.
        e.delta = t.position - e.position;
        e.position = t.position;
        GameObject* over = RaycastAt(t.position);
        e.pointerCurrent = over;

        if (t.phase == TouchPhase::Began) {
            // A new press starts from fresh data, so no drag or click state is carried over from
            // an earlier touch.
            e = PointerEventData{};
            e.pointerId = t.fingerId;
            e.position = e.pressPosition = t.position;
            e.pointerCurrent = over;
            p.live = true;
            GameObject* enter = HandlerOf<IPointerEnterHandler>(over);
            p.enter = enter;
            Send<IPointerEnterHandler>(enter, [&](IPointerEnterHandler& h) { h.OnPointerEnter(e); });
            GameObject* down = HandlerOf<IPointerDownHandler>(over);
            GameObject* click = HandlerOf<IPointerClickHandler>(over);
            // An object that handles only clicks still counts as the pressed one.
            p.press = down ? down : click;
            p.clickTarget = click;
            p.drag = HandlerOf<IDragHandler>(over);
            e.pointerPress = p.press.get();
            e.pointerDrag = p.drag.get();
            e.eligibleForClick = click != nullptr;
            // Sent last, so the handler sees the press, drag and click fields already filled in.
            Send<IPointerDownHandler>(down, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
            continue;
        }
        if (!p.live) continue;
        if (t.phase == TouchPhase::Moved || t.phase == TouchPhase::Stationary) {
            // Measured from the press position, not per frame, so slow movement adds up: with a
            // threshold of 10, two steps of 6 in one direction start the drag on the second.
            // Without a drag handler the click stays possible however far the finger moves.
            if (!e.dragging && p.drag && glm::length(t.position - e.pressPosition) >= dragThreshold) {
                e.dragging = true;
                // Once a drag has begun, its release is no longer a click, even over the same
                // object.
                e.eligibleForClick = false;
                Send<IBeginDragHandler>(p.drag.get(), [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
            }
            if (e.dragging && t.phase == TouchPhase::Moved)
                Send<IDragHandler>(p.drag.get(), [&](IDragHandler& h) { h.OnDrag(e); });
            // Leaving the pressed object while held: exit, and the click is off unless it comes back.
            GameObject* enter = HandlerOf<IPointerEnterHandler>(over);
            // Handler objects are compared, not the raw hits, so sliding between two children of
            // one button sends nothing.
            if (enter != p.enter.get()) {
                Send<IPointerExitHandler>(p.enter.get(), [&](IPointerExitHandler& h) { h.OnPointerExit(e); });
                p.enter = enter;
                Send<IPointerEnterHandler>(enter, [&](IPointerEnterHandler& h) { h.OnPointerEnter(e); });
            }
            continue;
        }
        // Ended or cancelled.
        Send<IPointerUpHandler>(p.press.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
        // The click needs the same click handler under the finger at release as at the press.
        const bool sameTarget = p.clickTarget && HandlerOf<IPointerClickHandler>(over) == p.clickTarget.get();
        // A cancelled touch still gets its up, end-drag and exit events, but no click.
        if (t.phase == TouchPhase::Ended && e.eligibleForClick && sameTarget)
            Send<IPointerClickHandler>(p.clickTarget.get(), [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
        if (e.dragging) Send<IEndDragHandler>(p.drag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(e); });
        Send<IPointerExitHandler>(p.enter.get(), [&](IPointerExitHandler& h) { h.OnPointerExit(e); });
        p.live = false;
        p.press.Reset();
        p.drag.Reset();
        p.enter.Reset();
        p.clickTarget.Reset();
    }
    // Done after the loop, so no entry is removed while touches are still being handled.
    std::erase_if(pointers_, [](const Pointer& p) { return !p.live; });
}

}  // namespace tf
