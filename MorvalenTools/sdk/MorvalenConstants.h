// MorvalenConstants: the publisher's constants asset (Resources/MorvalenConstants.json), read by the
// ads at initialisation.
//   {"$type": "MorvalenConstants", "InterstitialDelay": 30}
#pragma once

#include "engine/assets/Asset.h"

namespace MorvalenTools::Sdk {

class MorvalenConstants final : public tf::Asset {
public:
    int InterstitialDelay = 30;  // seconds

    template <class V> void Fields(V& v) { v("InterstitialDelay", InterstitialDelay); }
    TF_VISIT_FIELDS
};

}  // namespace MorvalenTools::Sdk
