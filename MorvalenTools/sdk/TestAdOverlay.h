// TestAdOverlay: the full-screen test advertisement the simulated network shows for an interstitial or
// a rewarded video (Prefabs/Ads/TestInterstitial, TestRewardedVideo). It blocks the game below it. An
// interstitial's close button appears after a short delay; a rewarded video counts down and earns its
// reward only once the count reaches zero; closing it earlier gives none. Real time, so it runs while
// the game is slowed or paused. It fades in over FADE_IN seconds (OutCubic). Closing reports to the
// network, which destroys the overlay.
//   {"$type": "TestAdOverlay", "_closeButton": {"$id": 7}, "_countdownText": {"$id": 8}, ...}
#pragma once

#include "MorvalenTools/sdk/SimulatedAdNetwork.h"
#include "engine/object/Behaviour.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <string>

namespace MorvalenTools::Sdk {

class TestAdOverlay final : public tf::Behaviour {
public:
    static constexpr float FADE_IN = 0.3f;

    tf::Ref<tf::CanvasGroup> _canvasGroup;
    tf::Ref<tf::Button> _closeButton;
    tf::Ref<tf::Text> _countdownText;
    tf::Ref<tf::Text> _placementText;
    tf::Ref<tf::RectTransform> _progressFill;  // its right edge goes from 0 to 1 of its parent over the video

    template <class V> void Fields(V& v) {
        v("_closeButton", _closeButton); v("_countdownText", _countdownText); v("_placementText", _placementText);
        v("_progressFill", _progressFill); v("_canvasGroup", _canvasGroup);
    }
    TF_VISIT_FIELDS

    void Setup(AdFormat format, const std::string& placement, float closeDelay, float duration);
    // What the close button does.
    void Close();

    AdFormat Format() const { return format_; }
    bool CanClose() const { return elapsed_ >= closeDelay_; }
    // A rewarded video has played to its end.
    bool Completed() const { return format_ != AdFormat::Rewarded || elapsed_ >= duration_; }

    void Awake() override;
    void Update() override;

private:
    void Refresh();

    AdFormat format_ = AdFormat::Interstitial;
    float closeDelay_ = 0, duration_ = 0, elapsed_ = 0;
    const char* shownKey_ = nullptr;  // what the countdown shows now
    int shownCount_ = -1;
    bool closed_ = false;
};

}  // namespace MorvalenTools::Sdk
