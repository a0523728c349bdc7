// LevelSequence: turns the player's level number (completed levels, 0 for the first) into the content
// to play, for any number, also far past the authored levels. The framework's scene settings hold one.
//   ContentData* level = sequence->GetLevel(save->level);
//   for (SceneData* d : sequence->GetLevelsData<SceneData>()) ...   // every scene level it knows
// A negative index is a caller error: it is served as index 0 and logged.
#pragma once

#include "MorvalenTools/loader/ContentData.h"
#include "engine/assets/Asset.h"

#include <vector>

namespace MorvalenTools::LoaderManager::Sequence {

class LevelSequence : public tf::Asset {
public:
    virtual ContentData* GetLevel(int index) = 0;
    // Every level entry in the sequence's order (empty entries skipped; repeats kept).
    virtual std::vector<ContentData*> AllLevels() const = 0;

    template <class T>
    std::vector<T*> GetLevelsData() const {
        std::vector<T*> out;
        for (ContentData* level : AllLevels())
            if (auto* t = dynamic_cast<T*>(level)) out.push_back(t);
        return out;
    }

protected:
    // The index to serve: negative ones become 0, with an error.
    static int CheckedIndex(int index);
};

}  // namespace MorvalenTools::LoaderManager::Sequence
