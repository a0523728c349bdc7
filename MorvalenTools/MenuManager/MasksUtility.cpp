/*
 * Splits a positive mask into one-based bit numbers by subtracting its largest power of two until
 * nothing is left.
 */
#include "MorvalenTools/MenuManager/MasksUtility.h"

namespace MorvalenTools::MenuManager {

std::pair<int, int> MasksUtility::GreaterPowerOfTwoAndIndex(int value) {
    if (value == 0) return {0, 0};
    if (value < 0) return {0, 1};
    int power = 1, index = 1;
    // Halving value rather than doubling power first avoids overflow; for 7, power goes 1, 2, 4,
    // then 4 <= 3 fails.
    while (power <= value / 2) {
        power *= 2;
        ++index;
    }
    return {power, index};
}

std::vector<int> MasksUtility::MaskIndexes(int mask) {
    std::vector<int> out;
    if (mask <= 0) return out;
    while (mask > 0) {
        auto [power, index] = GreaterPowerOfTwoAndIndex(mask);
        out.push_back(index);
        mask -= power;
    }
    return out;
}

}  // namespace MorvalenTools::MenuManager
