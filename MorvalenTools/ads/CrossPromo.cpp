/*
 * Calls onClosed synchronously, before ShowInterstitial returns; an empty callback is skipped.
 */
#include "MorvalenTools/ads/CrossPromo.h"

namespace MorvalenTools::VeskManager {

void CrossPromo::ShowInterstitial(const std::function<void()>& onClosed) {
    if (onClosed) onClosed();
}

}  // namespace MorvalenTools::VeskManager
