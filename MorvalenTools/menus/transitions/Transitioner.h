// Transitioner: the persistent full-screen curtain between levels. The level flow closes it once the
// next level is loaded and opens it when the level is ready; while closed it blocks input. Two looks:
// a colour fade (UiFader) or a growing and shrinking sprite mask (UiSizeAnimator).
//   if (Transitioner::Exists()) Transitioner::Instance()->Close([] { Transitioner::Instance()->Open(nullptr); });
// With `_startClosed` the curtain is shut from the first frame and, with `_autoOpenAtStart`, opens by
// itself after INIT_DELAY.
#pragma once

#include "MorvalenTools/menus/transitions/UiFader.h"
#include "MorvalenTools/menus/transitions/UiSizeAnimator.h"
#include "engine/assets/AssetRef.h"
#include "engine/core/Event.h"
#include "engine/ui/Sprite.h"

namespace MorvalenTools::Menus::Transitions {

class Transitioner final : public tf::Behaviour {
public:
    enum class EMode { ColorFade = 0, SpriteMask = 1 };
    static constexpr float INIT_DELAY = 0.5f;

    EMode _mode = EMode::ColorFade;
    bool _startClosed = true;
    bool _autoOpenAtStart = true;
    bool _hideAllMenusOnClosed = true;
    tf::AssetRef<tf::Sprite> _sprite;
    tf::Color _color{0, 0, 0, 1};
    float _closeDuration = 0.5f;
    tf::AnimationCurve _closeCurve;
    float _openDuration = 0.5f;
    tf::AnimationCurve _openCurve;

    tf::Event<> OnClosed;
    tf::Event<> OnOpened;

    template <class V> void Fields(V& v) {
        v("_mode", _mode); v("_startClosed", _startClosed); v("_autoOpenAtStart", _autoOpenAtStart);
        v("_hideAllMenusOnClosed", _hideAllMenusOnClosed); v("_sprite", _sprite); v("_color", _color);
        v("_closeDuration", _closeDuration); v("_closeCurve", _closeCurve); v("_openDuration", _openDuration);
        v("_openCurve", _openCurve);
    }
    TF_VISIT_FIELDS

    ~Transitioner() override;
    static bool Exists() { return instance_ != nullptr; }
    static Transitioner* Instance() { return instance_; }

    void Close(std::function<void()> onEnd);
    void Open(std::function<void()> onEnd);
    UiFader* Fader();
    UiSizeAnimator* SizeAnimator();
    tf::CanvasGroup* CanvasGroup();

    void Awake() override;
    void Start() override;

private:
    tf::Routine StartRoutine();
    void ShowModeChild();
    void Closed();
    void Opened();
    void Block(bool closed);

    static inline Transitioner* instance_ = nullptr;
    tf::Ref<UiFader> m_fader;
    tf::Ref<UiSizeAnimator> m_sizeAnimator;
    tf::Ref<tf::CanvasGroup> m_canvasGroup;
    std::function<void()> _onClosed, _onOpened;
};

}  // namespace MorvalenTools::Menus::Transitions
