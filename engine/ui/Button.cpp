/*
 * Pointer events only set two flags, held_ and inside_. Update combines them with the interactable
 * check into one state per frame, and when that state changes, Apply gives the graphic its new
 * look. Update then carries on the tint fade that Apply began. A click doesn't pass through the
 * state: it goes straight to onClick.
 */
#include "engine/ui/Button.h"

#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

#include <algorithm>

namespace tf {

TF_REGISTER_TYPE(Button, "Button");

bool Button::IsInteractable() const { return interactable && CanvasGroup::EffectOn(gameObject()).interactable; }

void Button::OnEnable() {
    // Apply returns early without a graphic, so a button that finds none here changes neither
    // tint, sprite nor scale.
    if (!targetGraphic) targetGraphic = gameObject()->GetComponent<Graphic>();
    held_ = inside_ = false;
    Apply(true);
}

void Button::OnDisable() {
    // A finger may still be down when the button is disabled. Clearing the flags and applying
    // Normal instantly keeps it from staying pressed, tinted or shrunk.
    held_ = inside_ = false;
    state_ = SelectionState::Normal;
    Apply(true);
}

void Button::OnPointerDown(PointerEventData&) {
    held_ = inside_ = true;
}
void Button::OnPointerUp(PointerEventData&) { held_ = false; }
void Button::OnPointerEnter(PointerEventData&) { inside_ = true; }
void Button::OnPointerExit(PointerEventData&) { inside_ = false; }

void Button::OnPointerClick(PointerEventData&) {
    // Asked again at the click, since the button can be switched off between press and release.
    if (!IsInteractable()) return;
    onClick.Invoke();
}

void Button::Update() {
    // Disabled wins over a held finger. A held finger that has slid off gives Highlighted, not
    // Pressed.
    SelectionState s = !IsInteractable() ? SelectionState::Disabled
                       : held_ && inside_ ? SelectionState::Pressed
                       : held_            ? SelectionState::Highlighted
                                          : SelectionState::Normal;
    if (s != state_) {
        state_ = s;
        Apply(false);
    }
    if (fade_ < 1 && targetGraphic) {
        // With fadeDuration 0.1 and frames of 0.02 s, each frame adds 0.2, so the fade takes five.
        // Unscaled time keeps it running when game time is slowed or stopped.
        fade_ = fadeDuration > 0 ? std::min(1.f, fade_ + Time::unscaledDeltaTime() / fadeDuration) : 1.f;
        targetGraphic->SetTint(Color::Lerp(fromTint_, toTint_, fade_));
    }
}

void Button::Apply(bool instant) {
    Graphic* g = targetGraphic.get();
    if (!g) return;
    if (transition == ButtonTransition::ColorTint) {
        Color c = state_ == SelectionState::Pressed       ? pressedColor
                  : state_ == SelectionState::Highlighted ? highlightedColor
                  : state_ == SelectionState::Disabled    ? disabledColor
                                                          : normalColor;
        c = c * colorMultiplier;
        c.a = std::min(c.a, 1.f);
        // Starting from the tint now on the graphic lets a change in mid-fade go on without a
        // jump.
        fromTint_ = g->tint();
        toTint_ = c;
        fade_ = instant || fadeDuration <= 0 ? 1.f : 0.f;
        if (fade_ >= 1) g->SetTint(c);
    }
    if (auto* image = dynamic_cast<Image*>(g)) {
        // What the image shows, unless it is the button's own pressed or disabled sprite, is the normal
        // sprite: whoever swapped it (an on/off toggle) keeps it after the press.
        Sprite* shown = image->sprite();
        const bool ours = shown && (shown == pressedSprite.get() || shown == disabledSprite.get());
        if (!haveNormalSprite_ || !ours) {
            haveNormalSprite_ = true;
            normalSprite_ = image->spriteAsset();
        }
        std::shared_ptr<Sprite> want = normalSprite_;
        if (state_ == SelectionState::Pressed && pressedSprite.get()) want = pressedSprite.asset();
        if (state_ == SelectionState::Disabled && disabledSprite.get()) want = disabledSprite.asset();
        if (want && want.get() != image->sprite()) image->SetSprite(want);
    }
    if (pressedScale != 1) {
        Transform* t = transform();
        // The base scale is read only while not pressed, else the shrunken scale would become the
        // base. At scale 1 and pressedScale 0.96, a press gives 0.96 and the release gives 1
        // again.
        if (!scaled_) baseScale_ = t->localScale();
        const bool down = state_ == SelectionState::Pressed;
        t->SetLocalScale(down ? baseScale_ * pressedScale : baseScale_);
        scaled_ = down;
    }
}

}  // namespace tf
