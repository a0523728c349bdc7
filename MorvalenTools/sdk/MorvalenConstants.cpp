/*
 * Registers the constants asset under its "$type" name and checks that its interstitial delay lies
 * between 0 and 3600 seconds.
 */
#include "MorvalenTools/sdk/MorvalenConstants.h"

#include "engine/reflect/FieldChecks.h"

#include "engine/reflect/TypeRegistry.h"

namespace MorvalenTools::Sdk {
TF_REGISTER_TYPE(MorvalenConstants, "MorvalenConstants");

void MorvalenConstants::Validate(std::vector<std::string>& problems) {
    tf::KeepInRange(problems, "InterstitialDelay", InterstitialDelay, 0, kMaxInterstitialDelay);
}
}  // namespace MorvalenTools::Sdk
