/*
 * Sizes the banner strip and the ad inside it each frame, converting the network's screen pixels
 * to canvas units by the canvas scale. The same late update polls the network until the first
 * fill, then shows the content and stops polling.
 */
#include "MorvalenTools/sdk/TestAdBanner.h"

#include "MorvalenTools/layout/ScreenLayout.h"
#include "MorvalenTools/sdk/SimulatedAdNetwork.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Canvas.h"

namespace MorvalenTools::Sdk {

TF_REGISTER_TYPE(TestAdBanner, "TestAdBanner", "MorvalenTools.Sdk.TestAdBanner");

namespace {
float ScaleOf(const tf::GameObject* go) {
    auto* canvas = go->GetComponent<tf::Canvas>();
    return canvas ? canvas->scaleFactor() : 1.0f;
}
}  // namespace

float TestAdBanner::HeightInPixels() const { return _strip ? _strip->sizeDelta().y * ScaleOf(gameObject()) : 0; }

void TestAdBanner::Start() {
    // Hidden first, since the LateUpdate call below may already find the ad loaded and show it.
    if (_content) _content->SetActive(false);
    LateUpdate();
}

void TestAdBanner::LateUpdate() {
    const float scale = ScaleOf(gameObject());
    if (_strip) {
        // 150 pixels at a canvas scale of 3 become 50 units; HeightInPixels multiplies back.
        const float units = SimulatedAdNetwork::BannerBackgroundSize() / scale;
        if (_strip->sizeDelta().y != units) _strip->SetSizeDelta({_strip->sizeDelta().x, units});
    }
    // The ad stands above the bottom inset and inside the side ones; the strip fills the rest.
    if (auto* ad = _content ? tf::RectTransform::Of(_content.get()) : nullptr) {
        const auto& f = Layout::ScreenLayout::Current();
        // The right offset is negative to pull that edge inwards.
        const tf::Vector2 min(f.ad.x / scale, f.ad.y / scale), max(-(f.screen.width - f.ad.xMax()) / scale, 0.f);
        if (ad->offsetMin() != min) ad->SetOffsetMin(min);
        if (ad->offsetMax() != max) ad->SetOffsetMax(max);
    }
    if (!filled_ && SimulatedAdNetwork::IsReady(AdFormat::Banner)) {
        filled_ = true;
        if (_content) _content->SetActive(true);
    }
}

}  // namespace MorvalenTools::Sdk
