// MasksUtility: the bit-mask decomposition behind menu tags (a tag mask lists menus by bit).
//   MasksUtility::MaskIndexes(6)               -> {3, 2}   (one-based bit numbers, highest first)
//   MasksUtility::GreaterPowerOfTwoAndIndex(7) -> {4, 3}   (largest power of two <= 7, its bit number)
#pragma once

#include <utility>
#include <vector>

namespace MorvalenTools::MenuManager {

class MasksUtility {
public:
    // (0, 0) for 0, (0, 1) for negative values, else the largest power p <= value and i with p = 2^(i-1).
    static std::pair<int, int> GreaterPowerOfTwoAndIndex(int value);
    // The one-based numbers of the set bits, highest first; empty for 0 and negative masks.
    static std::vector<int> MaskIndexes(int mask);
};

}  // namespace MorvalenTools::MenuManager
