// MorvalenConstants: the publisher's constants asset (Resources/MorvalenConstants.json), read by the
// ads at initialisation. InterstitialDelay: the seconds after an ad (or start-up, or the player's
// return) before an interstitial may show.
//   {"$type": "MorvalenConstants", "InterstitialDelay": 30}
#pragma once

#include "engine/assets/Asset.h"

#include <string>
#include <vector>

namespace MorvalenTools::Sdk {

class MorvalenConstants final : public tf::Asset {
public:
    int InterstitialDelay = 30;  // seconds
    static constexpr int kMaxInterstitialDelay = 3600;

    template <class V> void Fields(V& v) { v("InterstitialDelay", InterstitialDelay); }
    TF_VISIT_FIELDS
    // A negative delay, or one over an hour, is a content problem.
    void Validate(std::vector<std::string>& problems);
};

}  // namespace MorvalenTools::Sdk
