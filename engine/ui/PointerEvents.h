// What the event system tells UI components about a finger. A component takes part by deriving from
// the handler interfaces it cares about; the event system calls the nearest handler at or above the
// object that was hit.
//   class Knob : public Behaviour, public IPointerDownHandler, public IDragHandler { ... };
// A click is a down and an up on the same handler; a drag starts once the finger moved kDragThreshold
// pixels from where it went down, and a dragged finger does not click.
#pragma once

#include "engine/core/Math.h"

namespace tf {

class GameObject;

struct PointerEventData {
    int pointerId = 0;
    Vector2 position{0};
    Vector2 delta{0};
    Vector2 pressPosition{0};
    GameObject* pointerPress = nullptr;    // the object that took the down
    GameObject* pointerDrag = nullptr;     // the object that takes the drag
    GameObject* pointerCurrent = nullptr;  // what the finger is over now
    bool dragging = false;
    bool eligibleForClick = false;
};

struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
struct IPointerEnterHandler {
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
struct IPointerExitHandler {
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};

}  // namespace tf
