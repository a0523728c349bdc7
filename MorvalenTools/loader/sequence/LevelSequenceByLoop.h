// LevelSequenceByLoop: the authored levels once, in order, then forever the levels from `_resetIndex`
// to the last. With 10 levels and a reset index of 3, index 10 gives level 3, 16 gives 9, 17 gives 3.
//   {"$type": "LevelSequenceByLoop", "_levelsData": ["Data/Levels/Level01", ...], "_resetIndex": 1}
// An empty list gives null; a reset index outside the list is reported by --check-content and served
// as clamped into it.
#pragma once

#include "MorvalenTools/loader/sequence/LevelSequence.h"
#include "engine/assets/AssetRef.h"

#include <string>
#include <vector>

namespace MorvalenTools::LoaderManager::Sequence {

class LevelSequenceByLoop : public LevelSequence {
public:
    std::vector<tf::AssetRef<ContentData>> _levelsData;
    int _resetIndex = 0;

    template <class V> void Fields(V& v) { v("_levelsData", _levelsData); v("_resetIndex", _resetIndex); }
    TF_VISIT_FIELDS

    int NbLevels() const { return static_cast<int>(_levelsData.size()); }
    ContentData* GetLevel(int index) override;
    std::vector<ContentData*> AllLevels() const override;
    // The position in `_levelsData` that level `index` plays.
    int PositionOf(int index) const;

    void Validate(std::vector<std::string>& problems);

protected:
    int MaxIndex() const { return NbLevels() - 1; }
};

}  // namespace MorvalenTools::LoaderManager::Sequence
