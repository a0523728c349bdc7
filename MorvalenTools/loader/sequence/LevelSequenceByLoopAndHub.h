// LevelSequenceByLoopAndHub: a LevelSequenceByLoop with a hub content besides its levels.
#pragma once

#include "MorvalenTools/loader/sequence/LevelSequenceByLoop.h"

namespace MorvalenTools::LoaderManager::Sequence {

class LevelSequenceByLoopAndHub : public LevelSequenceByLoop {
public:
    tf::AssetRef<ContentData> _hubData;

    template <class V> void Fields(V& v) {
        LevelSequenceByLoop::Fields(v);
        v("_hubData", _hubData);
    }
    TF_VISIT_FIELDS

    ContentData* GetHub() const { return _hubData.get(); }
};

}  // namespace MorvalenTools::LoaderManager::Sequence
