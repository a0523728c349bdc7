/*
 * Registers the start-up configuration type under a short and a namespaced name.
 */
#include "framework/AppStartConfig.h"

#include "engine/reflect/TypeRegistry.h"

namespace MorvalenFramework {

TF_REGISTER_TYPE(AppStartConfig, "AppStartConfig", "MorvalenFramework.AppStartConfig");

}  // namespace MorvalenFramework
