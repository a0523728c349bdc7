// HealthBar: a fighter's bar on a small world-space canvas. It floats `heightOffset` above the object
// it follows, faces along the camera's forward axis, and animates its fill over `refreshTime` when the
// health changes. Set up with the health it starts at; shown and hidden through its canvas group.
//   bar->Setup(transform(), 2.3f, 1);  bar->Show();  bar->Refresh(health / maxHealth);
// SetWarning(true) makes it pulse (scale and a red fill, on real time) until SetWarning(false).
#pragma once

#include "engine/core/Event.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Object.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"

namespace tf {
class Camera;
class CanvasGroup;
class Image;
class Transform;
}  // namespace tf

namespace Game::Scripts::Combat {

class HealthBar final : public tf::Behaviour {
public:
    static constexpr float FadeDuration = 0.15f;

    tf::Ref<tf::CanvasGroup> canvasGroup;
    tf::Ref<tf::Image> fillImage;
    float refreshTime = 0.1f;
    tf::Ref<tf::Image> decrementImage;
    tf::Ref<tf::Image> incrementImage;
    bool hideIfZero = true;

    // The displayed fill, on every animation step and at its end.
    tf::Event<float> Refreshed;

    bool IsShowing() const { return _isShowing; }
    bool IsRefreshing() const { return _isRefreshing; }
    float CurrentValue() const { return _currentValue; }
    float TargetValue() const { return _targetValue; }

    void Setup(tf::Transform* follow, float heightOffset, float current);
    // Keeps the bar over this part of the body (the head) across the ground, at the height Setup gave:
    // the body sways and leans away from the object it stands on.
    void Over(tf::Transform* bodyPart) { _over = bodyPart; }
    void Show();
    void Hide();
    void HideWhenRefreshed();
    void Refresh(float value);
    void SetWarning(bool on);
    bool IsWarning() const { return _warning; }
    // Pulses a second while warning, and the fill's colour at the pulse's height.
    static constexpr float kPulseRate = 1.6f;
    static constexpr float kPulseScale = 0.14f;

    template <class V> void Fields(V& v) {
        v("canvasGroup", canvasGroup); v("fillImage", fillImage); v("refreshTime", refreshTime);
        v("decrementImage", decrementImage); v("incrementImage", incrementImage); v("hideIfZero", hideIfZero);
    }
    void Visit(tf::FieldVisitor& visitor) override;  // out of line: the referenced classes stay forward-declared

    void Start() override;
    void LateUpdate() override;

private:
    void SetAlpha(float a);
    float Alpha() const;
    void SetAll(float value);
    void StartHiding();
    tf::Routine HideAfterRefresh();

    bool _warning = false;
    tf::Vector3 _baseScale{1};
    tf::Color _baseFill{1, 1, 1, 1};
    bool _isShowing = false;
    bool _isRefreshing = false;
    float _currentValue = 1, _targetValue = 1;
    tf::TweenHandle _refresher, _shower;
    tf::Ref<tf::Transform> _follow;
    tf::Ref<tf::Transform> _over;
    float _heightOffset = 0;
    tf::Ref<tf::Camera> _camera;
};

}  // namespace Game::Scripts::Combat
