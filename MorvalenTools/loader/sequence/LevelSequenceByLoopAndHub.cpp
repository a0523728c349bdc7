/*
 * Registers the looping sequence that has a hub; the hub is a separate field, so level lookups
 * never return it on its own account.
 */
#include "MorvalenTools/loader/sequence/LevelSequenceByLoopAndHub.h"

#include "engine/reflect/TypeRegistry.h"

namespace MorvalenTools::LoaderManager::Sequence {

TF_REGISTER_TYPE(LevelSequenceByLoopAndHub, "LevelSequenceByLoopAndHub",
                 "MorvalenTools.LoaderManager.Sequence.LevelSequenceByLoopAndHub");

}  // namespace MorvalenTools::LoaderManager::Sequence
