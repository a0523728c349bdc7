/*
 * Registers the constants asset type under the name its JSON uses.
 */
#include "MorvalenTools/sdk/MorvalenConstants.h"

#include "engine/reflect/TypeRegistry.h"

namespace MorvalenTools::Sdk {
TF_REGISTER_TYPE(MorvalenConstants, "MorvalenConstants");
}  // namespace MorvalenTools::Sdk
