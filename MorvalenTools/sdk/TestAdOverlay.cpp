/*
 * Runs a test ad on one clock of unscaled time: Setup fixes the format and limits, Update advances
 * the clock, and Refresh derives the fade, close button, countdown and progress from it. Close
 * reports the outcome to the network once and stops the clock.
 */
#include "MorvalenTools/sdk/TestAdOverlay.h"

#include "MorvalenTools/localization/StringsCheck.h"

#include "MorvalenTools/localization/Strings.h"

#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/tween/Ease.h"

#include <cmath>
#include <fmt/format.h>

namespace MorvalenTools::Sdk {

namespace {
[[maybe_unused]] const bool kKeys = MorvalenTools::Localization::DeclareKeys({"ads.placement", "ads.placementNone", "ads.rewardEarned", "ads.rewardIn", "ads.closeIn"});
}  // namespace

TF_REGISTER_TYPE(TestAdOverlay, "TestAdOverlay", "MorvalenTools.Sdk.TestAdOverlay");

void TestAdOverlay::Awake() {
    if (_closeButton) _closeButton->onClick.Add([this] { Close(); });
}

void TestAdOverlay::Setup(AdFormat format, const std::string& placement, float closeDelay, float duration) {
    format_ = format;
    closeDelay_ = closeDelay > 0 ? closeDelay : 0;
    duration_ = duration > 0 ? duration : 0;
    elapsed_ = 0;
    // Null matches no key, so the Refresh below writes the countdown even if the count is
    // unchanged.
    shownKey_ = nullptr;
    if (_placementText)
        _placementText->SetKey("ads.placement",
                               {placement.empty() ? Localization::Strings::Get("ads.placementNone") : placement});
    Refresh();
}

void TestAdOverlay::Update() {
    if (closed_) return;
    elapsed_ += tf::Time::unscaledDeltaTime();
    Refresh();
}

void TestAdOverlay::Refresh() {
    if (_canvasGroup) _canvasGroup->alpha = tf::EvaluateEase(tf::Ease::OutCubic, std::min(elapsed_ / FADE_IN, 1.0f));
    if (_closeButton) _closeButton->gameObject()->SetActive(CanClose());
    if (_countdownText) {
        // Only when the count changes: a key and its number.
        const char* key = "";
        int count = 0;
        if (format_ == AdFormat::Rewarded) {
            key = Completed() ? "ads.rewardEarned" : "ads.rewardIn";
            // Rounded up, so 0.8 seconds left still reads 1.
            count = Completed() ? 0 : static_cast<int>(std::ceil(duration_ - elapsed_));
        } else if (!CanClose()) {
            key = "ads.closeIn";
            count = static_cast<int>(std::ceil(closeDelay_ - elapsed_));
        }
        // Keys are compared by address, which works because each one comes from a single literal
        // above.
        if (key != shownKey_ || count != shownCount_) {
            shownKey_ = key;
            shownCount_ = count;
            if (*key) _countdownText->SetKey(key, {std::to_string(count)});
            else _countdownText->SetText("");
        }
    }
    if (_progressFill) {
        // Without a duration the bar is full, which also avoids dividing by zero.
        const float t = duration_ > 0 ? std::min(elapsed_ / duration_, 1.0f) : 1.0f;
        if (_progressFill->anchorMax().x != t) _progressFill->SetAnchorMax({t, _progressFill->anchorMax().y});
    }
}

void TestAdOverlay::Close() {
    // Ignores repeated clicks and calls made before the delay is over. A rewarded video with a 5
    // second delay and a 15 second duration, closed at 8, reports false.
    if (closed_ || !CanClose()) return;
    closed_ = true;
    SimulatedAdNetwork::OverlayClosed(format_, Completed());
}

}  // namespace MorvalenTools::Sdk
