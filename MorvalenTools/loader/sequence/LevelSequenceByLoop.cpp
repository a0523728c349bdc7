/*
 * Maps a level number to an entry of _levelsData: directly while the list lasts, then round the
 * part from _resetIndex to the end. GetLevel relies on PositionOf for the arithmetic, and Validate
 * reports the settings that PositionOf would have to work around.
 */
#include "MorvalenTools/loader/sequence/LevelSequenceByLoop.h"

#include "engine/reflect/TypeRegistry.h"

#include <algorithm>

namespace MorvalenTools::LoaderManager::Sequence {

TF_REGISTER_TYPE(LevelSequenceByLoop, "LevelSequenceByLoop", "MorvalenTools.LoaderManager.Sequence.LevelSequenceByLoop");

int LevelSequenceByLoop::PositionOf(int index) const {
    const int n = NbLevels();
    // Must come before the clamp, whose upper bound would be -1 for an empty list; GetLevel turns
    // this -1 into null.
    if (n == 0) return -1;
    index = CheckedIndex(index);
    if (index < n) return index;
    // Clamping to n - 1 at most keeps the loop length n - r at 1 or more, so the modulo below
    // never divides by zero. With 10 levels and a reset index of 3, index 25 gives 3 + 15 % 7 = 4.
    const int r = std::clamp(_resetIndex, 0, n - 1);
    // In 64 bits: index - n + r cannot overflow, whatever the index.
    return r + static_cast<int>((static_cast<long long>(index) - n) % (n - r));
}

ContentData* LevelSequenceByLoop::GetLevel(int index) {
    const int at = PositionOf(index);
    return at < 0 ? nullptr : _levelsData[static_cast<std::size_t>(at)].get();
}

std::vector<ContentData*> LevelSequenceByLoop::AllLevels() const {
    std::vector<ContentData*> out;
    for (const auto& ref : _levelsData)
        if (ContentData* level = ref.get()) out.push_back(level);
    return out;
}

void LevelSequenceByLoop::Validate(std::vector<std::string>& problems) {
    // An empty entry is a level number the game cannot play: it would send the player back to level 1.
    for (std::size_t i = 0; i < _levelsData.size(); ++i)
        if (_levelsData[i].path().empty())
            problems.push_back("_levelsData[" + std::to_string(i) + "]: names no level (level " + std::to_string(i + 1) +
                               " could not be played)");
    // The empty list is handled first, since the range in the second message would read 0..-1.
    if (_levelsData.empty()) problems.push_back("_levelsData: a level sequence needs at least one level");
    else if (_resetIndex < 0 || _resetIndex >= NbLevels())
        problems.push_back("_resetIndex: must lie in 0.." + std::to_string(NbLevels() - 1));
}

}  // namespace MorvalenTools::LoaderManager::Sequence
