/*
 * Runs the cycle of a rewarded-video button: look for a video, become ready, watch, report, look
 * again. OnEnable enters it through CheckReadiness, which either calls BecomeReady at once or
 * leaves RecheckLoop polling. A click reaches WatchRv through the inherited Clicked event, and
 * OnVideoEnded closes the round.
 */
#include "MorvalenTools/menus/buttons/RewardedVideoButton.h"

#include "MorvalenTools/ads/Advertisement.h"
#include "engine/reflect/TypeRegistry.h"

namespace MorvalenTools::Menus::Buttons {

TF_REGISTER_TYPE(RewardedVideoButton, "RewardedVideoButton", "MorvalenTools.Menus.Buttons.RewardedVideoButton");

using VeskManager::Advertisement;

void RewardedVideoButton::SetShown(const tf::Ref<tf::GameObject>& object, bool shown) {
    if (object && object->activeSelf() != shown) object->SetActive(shown);
}

void RewardedVideoButton::OnEnable() {
    MenuButton::OnEnable();
    // The token test prevents a second subscription, which would call WatchRv twice per click.
    if (!_watchToken) _watchToken = Clicked.Add([this] { WatchRv(); });
    // Free mode must be set before CheckReadiness, which branches on it.
    if (_simulateFreeRvMode) SetFreeRvMode(true);
    CheckReadiness();
}

// Stops the polling but leaves _isWatching alone, so a video still running keeps blocking new
// presses after the button is enabled again.
void RewardedVideoButton::OnDisable() {
    if (_watchToken) Clicked.Remove(_watchToken);
    _watchToken = {};
    if (_checkRoutine) StopCoroutine(_checkRoutine);
    _checkRoutine = {};
}

void RewardedVideoButton::SetFreeRvMode(bool value) {
    _freeRvMode = value;
    SetShown(_freeObject, value);
    if (value) {
        SetShown(_readyObject, false);
        SetShown(_fetchingObject, false);
        SetInteractable(true);
    }
}

// Resets to the waiting look first, then stops any older poll so that two loops never run
// together. Free mode skips the ads check and is ready immediately.
void RewardedVideoButton::CheckReadiness() {
    _isReady = false;
    SetShown(_fetchingObject, !_freeRvMode);
    SetShown(_readyObject, _freeRvMode);
    SetShown(_freeObject, _freeRvMode);
    SetInteractable(_freeRvMode);
    if (_checkRoutine) StopCoroutine(_checkRoutine);
    _checkRoutine = {};
    if (_freeRvMode) {
        BecomeReady();
        return;
    }
    if (!_simulateNoInternet) {
        Advertisement* ads = Advertisement::Instance();
        if (ads && ads->IsRewardedVideoAvailable()) {
            BecomeReady();
            return;
        }
    }
    _checkRoutine = StartCoroutine(RecheckLoop());
}

tf::Routine RewardedVideoButton::RecheckLoop() {
    for (;;) {
        co_await tf::Wait::RealSeconds(CHECK_DELAY);
        if (_simulateNoInternet) continue;
        Advertisement* ads = Advertisement::Instance();
        if (ads && ads->IsRewardedVideoAvailable()) break;
    }
    // Cleared before BecomeReady, so a RvBecameReady listener that disables the button does not
    // make OnDisable stop the routine it is running in.
    _checkRoutine = {};
    BecomeReady();
}

void RewardedVideoButton::BecomeReady() {
    _isReady = true;
    SetShown(_readyObject, true);
    SetShown(_fetchingObject, false);
    SetShown(_freeObject, _freeRvMode);
    SetInteractable(true);
    RvBecameReady.Invoke();
}

void RewardedVideoButton::WatchRv() {
    // A second press while a video runs (or before one is ready) asks for nothing.
    if (_isWatching || !_isReady) return;
    SetInteractable(false);
    if (_freeRvMode) {
        OnVideoEnded(true);
        return;
    }
    Advertisement* ads = Advertisement::Instance();
    if (!ads) {
        OnVideoEnded(false);
        return;
    }
    _isWatching = true;
    // The video can outlast the button, so the callback tests this reference first.
    tf::Ref<RewardedVideoButton> self(this);
    ads->ShowRewardedVideo(PlacementName, [self](bool rewarded) {
        if (self) self->OnVideoEnded(rewarded);
    });
}

void RewardedVideoButton::OnVideoEnded(bool rewarded) {
    _isWatching = false;
    SetInteractable(true);
    (rewarded ? RvSuccessed : RvFailed).Invoke();
    // A listener may have disabled the button just above; the next OnEnable then does the check.
    if (isActiveAndEnabled()) CheckReadiness();
}

}  // namespace MorvalenTools::Menus::Buttons
