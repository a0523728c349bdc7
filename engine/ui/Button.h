// Button: a graphic that calls onClick when a finger goes down and comes up on it. Its look follows
// its state: tints of targetGraphic (normal, highlighted while held inside, pressed, disabled), a
// pressed sprite (the rounded button loses its darker bottom edge), and a pressed scale.
// It is not interactable while `interactable` is off or a CanvasGroup above says so.
//   button->onClick.Add([&] { StartGame(); });
// In scene files: {"$type": "Button", "targetGraphic": {"$id": 12}, "transition": 1,
//                  "pressedSprite": "Art/UI/ButtonPrimaryPressed", "pressedScale": 0.96}
#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/core/Event.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Object.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Sprite.h"

#include <memory>

namespace tf {

enum class ButtonTransition { None = 0, ColorTint = 1, SpriteSwap = 2 };
enum class SelectionState { Normal = 0, Highlighted = 1, Pressed = 2, Disabled = 3 };

class Button final : public Behaviour,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IPointerEnterHandler,
                     public IPointerExitHandler {
public:
    Event<> onClick;

    bool interactable = true;
    ButtonTransition transition = ButtonTransition::ColorTint;
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::white();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;
    AssetRef<Sprite> pressedSprite;
    AssetRef<Sprite> disabledSprite;
    float pressedScale = 1;

    // Interactable here and in every CanvasGroup above.
    bool IsInteractable() const;
    SelectionState state() const { return state_; }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;

    template <class V> void Fields(V& v) {
        v("interactable", interactable); v("transition", transition); v("targetGraphic", targetGraphic);
        v("normalColor", normalColor); v("highlightedColor", highlightedColor); v("pressedColor", pressedColor);
        v("disabledColor", disabledColor); v("colorMultiplier", colorMultiplier); v("fadeDuration", fadeDuration);
        v("pressedSprite", pressedSprite); v("disabledSprite", disabledSprite); v("pressedScale", pressedScale);
    }
    TF_VISIT_FIELDS

    void Update() override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Apply(bool instant);
    SelectionState state_ = SelectionState::Normal;
    SelectionState shown_ = SelectionState::Normal;
    bool held_ = false, inside_ = false;
    Color fromTint_ = Color::white(), toTint_ = Color::white();
    float fade_ = 1;
    std::shared_ptr<Sprite> normalSprite_;
    bool haveNormalSprite_ = false;
    Vector3 baseScale_{1};
    bool scaled_ = false;
};

}  // namespace tf
