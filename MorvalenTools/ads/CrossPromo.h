// CrossPromo: the cross-promotion entry points. No cross-promotion runs in this build: every call does
// nothing, except that an interstitial "closes" at once so that the caller goes on.
//   CrossPromo::ShowInterstitial([] { Continue(); });
#pragma once

#include <functional>

namespace MorvalenTools::VeskManager {

class CrossPromo {
public:
    static void Initialize() {}
    static void ShowBanner() {}
    static void HideBanner() {}
    static void ShowInterstitial(const std::function<void()>& onClosed);
};

}  // namespace MorvalenTools::VeskManager
