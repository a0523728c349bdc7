// SceneSettings: the framework's scene settings, holding the level sequence that maps the saved level
// number to the level to load.
//   {"$type": "SceneSettings", "_levelSequence": "Data/Levels/LevelSequence"}
#pragma once

#include "MorvalenTools/loader/sequence/LevelSequence.h"
#include "engine/assets/AssetRef.h"

namespace MorvalenFramework {

class SceneSettings final : public tf::Asset {
public:
    tf::AssetRef<MorvalenTools::LoaderManager::Sequence::LevelSequence> _levelSequence;

    template <class V> void Fields(V& v) { v("_levelSequence", _levelSequence); }
    TF_VISIT_FIELDS

    MorvalenTools::LoaderManager::Sequence::LevelSequence* LevelSequence() const { return _levelSequence.get(); }
};

}  // namespace MorvalenFramework
