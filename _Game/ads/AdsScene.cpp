/*
 * Drives a scene with interstitial, banner and rewarded ads. Start subscribes the buttons, taps on
 * the first two go to the Advertisement instance, and outcomes come back as status texts, with
 * coins added for a watched video.
 */
#include "_Game/ads/AdsScene.h"

#include "MorvalenTools/ads/Advertisement.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/TypeRegistry.h"

namespace Game {

TF_REGISTER_TYPE(AdsScene, "AdsScene", "Game.AdsScene");

using MorvalenTools::VeskManager::Advertisement;

void AdsScene::Start() {
    if (interstitialButton) interstitialButton->Clicked.Add(this, &AdsScene::ShowInterstitial);
    if (bannerButton) bannerButton->Clicked.Add(this, &AdsScene::ToggleBanner);
    if (rewardedButton) {
        rewardedButton->RvSuccessed.Add([this] {
            // Coins are added on success alone; RvFailed changes just the status. The amount in
            // the status text is written out, so a change to REWARD needs one there too.
            coins_ += REWARD;
            if (coinsText) coinsText->SetText(std::to_string(coins_));
            SetStatus("Video watched: +100 coins");
        });
        rewardedButton->RvFailed.Add([this] { SetStatus("Video closed early: no reward"); });
    }
    if (Advertisement* ads = Advertisement::Instance()) ads->ProposeRewardedVideo(rewardedButton ? rewardedButton->PlacementName : "");
    RefreshBannerLabel();
}

void AdsScene::OnDestroy() {
    if (interstitialButton) interstitialButton->Clicked.Remove(this, &AdsScene::ShowInterstitial);
    if (bannerButton) bannerButton->Clicked.Remove(this, &AdsScene::ToggleBanner);
}

void AdsScene::SetStatus(std::string status) {
    status_ = std::move(status);
    if (statusText) statusText->SetText(status_);
}

void AdsScene::ShowInterstitial() {
    Advertisement* ads = Advertisement::Instance();
    if (!ads) return;
    // The callback may run after this object is gone, so it holds a Ref and checks it instead of
    // capturing this.
    tf::Ref<AdsScene> self(this);
    ads->ShowInterstitial(INTERSTITIAL_PLACEMENT, [self](bool shown) {
        if (self) self->SetStatus(shown ? "Interstitial closed" : "No interstitial yet: the game goes on");
    });
}

void AdsScene::ToggleBanner() {
    Advertisement* ads = Advertisement::Instance();
    if (!ads) return;
    // The banner's state is asked for on each tap and not stored here, so there is no second copy
    // to keep in step.
    if (ads->IsBannerDisplayed())
        ads->HideBanner();
    else
        ads->ShowBanner(false);
    if (ads->DebugNoAds()) SetStatus("Ads are off in this build");
    // Read back after the call, so the label follows the reported state and not the request.
    RefreshBannerLabel();
}

void AdsScene::RefreshBannerLabel() {
    if (!bannerButton) return;
    Advertisement* ads = Advertisement::Instance();
    if (auto* text = bannerButton->gameObject()->GetComponentInChildren<tf::Text>())
        text->SetText(ads && ads->IsBannerDisplayed() ? "HIDE BANNER" : "SHOW BANNER");
}

}  // namespace Game
