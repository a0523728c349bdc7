/*
 * Registers the scene settings under their short and qualified names.
 */
#include "framework/SceneSettings.h"

#include "engine/reflect/TypeRegistry.h"

namespace MorvalenFramework {

TF_REGISTER_TYPE(SceneSettings, "SceneSettings", "MorvalenFramework.SceneSettings");

}  // namespace MorvalenFramework
