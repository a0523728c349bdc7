// MenuButton: the menus' press button, beside the engine's UI button. When enabled it plays its enable
// animation and then its idle (active) animation; on every click it plays the click animation, the
// haptic preset and the particle burst, then raises Clicked.
//   {"$type": "MenuButton", "_clickAnimation": "Animations/ButtonPress", "_clickHaptic": 4}
//   menuButton->Clicked.Add([] { StartGame(); });
// Haptics go through HapticPlayer, which the game points at its device service at boot.
#pragma once

#include "MorvalenTools/menus/animations/AnimationSettings.h"
#include "engine/core/Event.h"
#include "engine/object/Behaviour.h"
#include "engine/platform/Haptics.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

#include <functional>

namespace MorvalenTools::Menus::Buttons {

class MenuButton : public tf::Behaviour {
public:
    static constexpr int NO_HAPTIC = -1;
    // Plays a haptic preset; by default straight on the device, the game installs its own service.
    static void SetHapticPlayer(std::function<void(tf::HapticPreset)> player) { hapticPlayer_ = std::move(player); }
    static void PlayHaptic(int preset);

    tf::Event<> Clicked;
    tf::AssetRef<Animations::AnimationSettings> _enableAnimation;
    tf::AssetRef<Animations::AnimationSettings> _activeAnimation;
    tf::AssetRef<Animations::AnimationSettings> _clickAnimation;
    int _clickHaptic = static_cast<int>(tf::HapticPreset::LightImpact);
    tf::Ref<tf::ParticleSystem> _particleSystem;

    template <class V> void Fields(V& v) {
        v("_enableAnimation", _enableAnimation); v("_activeAnimation", _activeAnimation);
        v("_clickAnimation", _clickAnimation); v("_clickHaptic", _clickHaptic); v("_particleSystem", _particleSystem);
    }
    TF_VISIT_FIELDS

    bool IsInteractable();
    void SetInteractable(bool value);
    void PlayActiveAnimation();
    tf::Button* Button();
    tf::RectTransform* RectTransform();

    void Awake() override;
    void OnDestroy() override;

protected:
    void OnEnable() override;
    virtual void OnClick();

private:
    static inline std::function<void(tf::HapticPreset)> hapticPlayer_;
    tf::Ref<tf::Button> m_button;
    tf::Ref<tf::RectTransform> m_rectTransform;
    tf::EventToken clickToken_{};
};

}  // namespace MorvalenTools::Menus::Buttons
