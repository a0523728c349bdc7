/*
 * Shows a value as a bar that fades in, eases to new amounts and floats above a followed
 * transform. Setup sets the starting value and what to follow, Show activates the object, and
 * Refresh animates changes while it is active. Fading and filling run as separate tweens,
 * `_shower` and `_refresher`; `_isRefreshing` links them, so that HideWhenRefreshed can let the
 * fill finish first. LateUpdate places the bar and applies the warning pulse.
 */
#include "_Game/combat/HealthBar.h"
#include "engine/core/Time.h"

#include "MorvalenTools/camera/CameraManager.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

#include <cmath>

namespace Game::Scripts::Combat {

TF_REGISTER_TYPE(HealthBar, "HealthBar", "_Game.Scripts.Combat.HealthBar");

void HealthBar::Visit(tf::FieldVisitor& visitor) { Fields(visitor); }

void HealthBar::Start() {
    if (auto* manager = MorvalenTools::CameraManager::CameraManager::Current()) _camera = manager->Camera();
    // The main camera is the fallback when there is no manager or it has no camera.
    if (!_camera) _camera = tf::Camera::main();
}

void HealthBar::SetAlpha(float a) {
    if (tf::CanvasGroup* g = canvasGroup.get()) g->alpha = a;
}

float HealthBar::Alpha() const {
    const tf::CanvasGroup* g = canvasGroup.get();
    return g ? g->alpha : 0.f;
}

void HealthBar::SetAll(float value) {
    for (tf::Image* image : {fillImage.get(), decrementImage.get(), incrementImage.get()})
        if (image) image->SetFillAmount(value);
}

void HealthBar::Setup(tf::Transform* follow, float heightOffset, float current) {
    SetAlpha(0);
    _follow = follow;
    _heightOffset = heightOffset;
    // Both values start equal, so a first Refresh with the same amount changes nothing.
    _currentValue = _targetValue = current;
    SetAll(current);
    Refreshed.Invoke(current);
}

void HealthBar::Show() {
    gameObject()->SetActive(true);
    _isShowing = true;
    // Stops a hide still in progress, whose completion would deactivate the bar just shown.
    _shower.Kill();
    _shower = tf::Tweens::To([this] { return Alpha(); }, [this](float a) { SetAlpha(a); }, 1.f, FadeDuration)->SetTarget(this);
}

void HealthBar::StartHiding() {
    _shower.Kill();
    // The fade keeps the bar opaque: it vanishes when the fade ends.
    _shower = tf::Tweens::To([this] { return Alpha(); }, [this](float a) { SetAlpha(a); }, 1.f, FadeDuration)
                  ->SetTarget(this)
                  ->OnComplete([this] {
                      // Cleared only when the fade ends, so the bar keeps following its target
                      // until then.
                      _isShowing = false;
                      gameObject()->SetActive(false);
                  });
}

void HealthBar::Hide() {
    if (!_isShowing) return;
    StartHiding();
}

tf::Routine HealthBar::HideAfterRefresh() {
    co_await tf::Wait::Until([this] { return !_isRefreshing; });
    StartHiding();
}

void HealthBar::HideWhenRefreshed() {
    if (!_isShowing) return;
    _shower.Kill();
    if (_isRefreshing)
        StartCoroutine(HideAfterRefresh());
    else
        StartHiding();
}

void HealthBar::Refresh(float value) {
    // An inactive bar just stores the value, with no tween and no event.
    if (!gameObject()->activeInHierarchy()) {
        _currentValue = _targetValue = value;
        return;
    }
    // Compared with the target and not the amount on screen, so repeating a request does not
    // restart the tween: with target 0.5, a call with 0.5005 is ignored.
    if (std::abs(value - _targetValue) < 0.001f) return;
    _targetValue = value;
    tf::Image* fill = fillImage.get();
    // Starts from what is on screen: if the fill has reached 0.8 on its way to 0.6 and 0.4
    // arrives, it eases from 0.8 to 0.4 without a jump.
    const float shown = fill ? fill->fillAmount() : _currentValue;
    if (tf::Image* dec = decrementImage.get(); dec && shown > _targetValue) dec->SetFillAmount(_targetValue);
    if (tf::Image* inc = incrementImage.get()) {
        inc->SetFillAmount(_targetValue);
        inc->gameObject()->SetActive(shown < _targetValue);
    }
    if (hideIfZero && _targetValue <= 0) {
        Hide();
        return;
    }
    _refresher.Kill();
    _isRefreshing = true;
    // Captured by value, since a later Refresh can change `_targetValue` before this tween
    // completes.
    const float target = _targetValue;
    const bool rising = shown < target;
    _refresher = tf::Tweens::Value(shown, target, refreshTime, [this, rising](float f) {
                     if (tf::Image* image = fillImage.get()) image->SetFillAmount(f);
                     if (tf::Image* inc = incrementImage.get(); inc && rising) inc->SetFillAmount(f);
                     Refreshed.Invoke(f);
                 })->SetTarget(this)->OnComplete([this, target] {
        _currentValue = target;
        SetAll(target);
        Refreshed.Invoke(target);
        // Cleared last, so a waiting hide begins only after listeners have heard the final value.
        _isRefreshing = false;
    });
}

void HealthBar::SetWarning(bool on) {
    // A repeated call must not get past here: it would store the pulsing scale and colour as the
    // base ones.
    if (on == _warning) return;
    if (on) {
        _baseScale = transform()->localScale();
        if (tf::Image* fill = fillImage.get()) _baseFill = fill->color();
    } else {
        transform()->SetLocalScale(_baseScale);
        if (tf::Image* fill = fillImage.get()) fill->SetColor(_baseFill);
    }
    _warning = on;
}

void HealthBar::LateUpdate() {
    if (_warning) {
        // Swings between 0 and 1, peaking kPulseRate times a second; unscaled time keeps it
        // beating when the game is slowed or paused.
        const float beat = std::abs(std::sin(tf::Mathf::PI * kPulseRate * tf::Time::unscaledTime()));
        transform()->SetLocalScale(_baseScale * (1 + kPulseScale * beat));
        const tf::Color red(0.92f, 0.34f, 0.34f, _baseFill.a);
        // Blends from the base colour to red, halfway at a beat of 0.5; red carries the base
        // alpha, so opacity does not pulse.
        if (tf::Image* fill = fillImage.get()) fill->SetColor(_baseFill + (red - _baseFill) * beat);
    }
    tf::Transform* follow = _follow.get();
    if (!_isShowing || !follow) return;
    tf::Vector3 at = follow->position() + tf::Vector3(0, _heightOffset, 0);
    // The part sets only x and z; the height still comes from the followed transform, so the
    // part's vertical motion does not shake the bar.
    if (const tf::Transform* part = _over.get()) {
        at.x = part->position().x;
        at.z = part->position().z;
    }
    transform()->SetPosition(at);
    // Takes the camera's own direction instead of aiming at its position, so the bar stays
    // parallel to the screen even near its edges.
    if (tf::Camera* cam = _camera.get()) transform()->SetRotation(tf::Quaternion::LookRotation(cam->transform()->forward()));
}

}  // namespace Game::Scripts::Combat
