// AdsScene: drives the Ads scene, where each kind of test ad can be seen: a button that asks for an
// interstitial, a rewarded-video button that pays 100 coins for a video watched to the end, and a
// button that shows and hides the banner. The status line says what the ad service answered.
//   {"$type": "AdsScene", "interstitialButton": {"$id": 3}, "rewardedButton": {"$id": 4}, ...}
#pragma once

#include "MorvalenTools/menus/buttons/MenuButton.h"
#include "MorvalenTools/menus/buttons/RewardedVideoButton.h"
#include "engine/object/Behaviour.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/ui/Text.h"

#include <string>

namespace Game {

class AdsScene final : public tf::Behaviour {
public:
    static constexpr int REWARD = 100;
    static constexpr const char* INTERSTITIAL_PLACEMENT = "ads_scene";

    tf::Ref<MorvalenTools::Menus::Buttons::MenuButton> interstitialButton;
    tf::Ref<MorvalenTools::Menus::Buttons::RewardedVideoButton> rewardedButton;
    tf::Ref<MorvalenTools::Menus::Buttons::MenuButton> bannerButton;
    tf::Ref<tf::Text> statusText;
    tf::Ref<tf::Text> coinsText;

    template <class V> void Fields(V& v) {
        v("interstitialButton", interstitialButton); v("rewardedButton", rewardedButton);
        v("bannerButton", bannerButton); v("statusText", statusText); v("coinsText", coinsText);
    }
    TF_VISIT_FIELDS

    int Coins() const { return coins_; }
    const std::string& Status() const { return status_; }

    void Start() override;
    void OnDestroy() override;

private:
    void SetStatus(std::string status);
    void ShowInterstitial();
    void ToggleBanner();
    void RefreshBannerLabel();

    int coins_ = 0;
    std::string status_;
};

}  // namespace Game
