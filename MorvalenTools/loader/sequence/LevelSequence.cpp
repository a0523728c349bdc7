/*
 * Gives the level sequences a shared guard for requested indices: a negative one is logged and
 * replaced by 0, the others pass through unchanged.
 */
#include "MorvalenTools/loader/sequence/LevelSequence.h"

#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"

namespace MorvalenTools::LoaderManager::Sequence {

TF_REGISTER_TYPE(LevelSequence, "LevelSequence", "MorvalenTools.LoaderManager.Sequence.LevelSequence");

int LevelSequence::CheckedIndex(int index) {
    if (index >= 0) return index;
    tf::Log::Errorf("[LevelSequence] Level index {} is negative: the first level is served", index);
    return 0;
}

}  // namespace MorvalenTools::LoaderManager::Sequence
