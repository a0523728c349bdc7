/*
 * Gives a clickable menu element its animation, haptic and particle feedback. Awake subscribes to
 * the engine button and keeps the token that OnDestroy needs to unsubscribe; a click then runs
 * through OnClick to the Clicked listeners. PlayHaptic is static, so other button types can share
 * it.
 */
#include "MorvalenTools/menus/buttons/MenuButton.h"

#include "MorvalenTools/menus/animations/AnimationService.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/TypeRegistry.h"

namespace MorvalenTools::Menus::Buttons {

TF_REGISTER_TYPE(MenuButton, "MenuButton", "MorvalenTools.Menus.Buttons.MenuButton");

// NO_HAPTIC (-1) means silence; other numbers are cast to a preset unchecked, so callers must pass
// a real preset value.
void MenuButton::PlayHaptic(int preset) {
    if (preset == NO_HAPTIC) return;
    const auto p = static_cast<tf::HapticPreset>(preset);
    if (hapticPlayer_)
        hapticPlayer_(p);
    else
        tf::Haptics::Play(p);
}

// Looked up on first use and kept, so callers need not wait for Awake; a failed lookup is tried
// again on the next call.
tf::Button* MenuButton::Button() {
    if (!m_button) m_button = GetComponent<tf::Button>();
    return m_button.get();
}

tf::RectTransform* MenuButton::RectTransform() {
    if (!m_rectTransform) m_rectTransform = tf::RectTransform::Of(gameObject());
    return m_rectTransform.get();
}

bool MenuButton::IsInteractable() {
    tf::Button* b = Button();
    return b && b->interactable;
}

void MenuButton::SetInteractable(bool value) {
    if (tf::Button* b = Button()) b->interactable = value;
}

void MenuButton::Awake() {
    if (tf::Button* b = Button()) clickToken_ = b->onClick.Add([this] { OnClick(); });
}

void MenuButton::OnDestroy() {
    // Reads the cached reference instead of calling Button(), so teardown starts no new component
    // lookup.
    if (tf::Button* b = m_button.get(); b && clickToken_) b->onClick.Remove(clickToken_);
}

void MenuButton::OnEnable() {
    Animations::AnimationSettings* enable = _enableAnimation.get();
    Animations::AnimationSettings* active = _activeAnimation.get();
    if (!enable && !active) return;
    auto* service = Animations::AnimationService::Instance();
    if (!service) return;
    if (enable && active) {
        // The button may be gone when the enable animation ends, so the callback tests this
        // reference before using it.
        tf::Ref<MenuButton> self(this);
        service->Play(RectTransform(), enable, [self] {
            if (self) self->PlayActiveAnimation();
        });
    } else {
        service->Play(RectTransform(), enable ? enable : active, nullptr);
    }
}

void MenuButton::PlayActiveAnimation() {
    if (auto* active = _activeAnimation.get())
        if (auto* service = Animations::AnimationService::Instance()) service->Play(RectTransform(), active, nullptr);
}

// Clicked comes last, so listeners run after the feedback has been started.
void MenuButton::OnClick() {
    if (auto* click = _clickAnimation.get())
        if (auto* service = Animations::AnimationService::Instance()) service->Play(RectTransform(), click, nullptr);
    PlayHaptic(_clickHaptic);
    if (_particleSystem) _particleSystem->Play();
    Clicked.Invoke();
}

}  // namespace MorvalenTools::Menus::Buttons
