/*
 * Keeps the banner strip at the requested height and reveals its test ad when the load fills.
 * LateUpdate does both by polling SimulatedAdNetwork, so a size changed while the banner is up
 * takes effect without a notification.
 */
#include "MorvalenTools/sdk/TestAdBanner.h"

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
    if (_content) _content->SetActive(false);
    LateUpdate();
}

void TestAdBanner::LateUpdate() {
    if (_strip) {
        // Pixels become canvas units: 150 pixels at a scale factor of 1.5 make 100 units.
        const float units = SimulatedAdNetwork::BannerBackgroundSize() / ScaleOf(gameObject());
        if (_strip->sizeDelta().y != units) _strip->SetSizeDelta({_strip->sizeDelta().x, units});
    }
    // Once filled, the banner stops asking and the ad stays.
    if (!filled_ && SimulatedAdNetwork::IsReady(AdFormat::Banner)) {
        filled_ = true;
        if (_content) _content->SetActive(true);
    }
}

}  // namespace MorvalenTools::Sdk
