/*
 * Registers SceneContent under its names in the type registry; its behaviour comes from Content.
 */
#include "MorvalenTools/loader/SceneContent.h"

#include "engine/reflect/TypeRegistry.h"

namespace MorvalenTools::LoaderManager {

TF_REGISTER_TYPE(SceneContent, "SceneContent", "MorvalenTools.LoaderManager.SceneContent");

}  // namespace MorvalenTools::LoaderManager
