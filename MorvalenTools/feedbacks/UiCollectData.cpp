/*
 * Draws the random side shifts of a flight and works out how many icons a currency amount is
 * worth.
 */
#include "MorvalenTools/feedbacks/UiCollectData.h"

#include "engine/core/Random.h"
#include "engine/reflect/TypeRegistry.h"

#include <algorithm>
#include <cmath>

namespace MorvalenTools::Menus::Feedbacks {

TF_REGISTER_TYPE(UiCollectData, "UiCollectData", "MorvalenTools.Menus.Feedbacks.UiCollectData");

float UiCollectData::RollHorizontalShift() const {
    return tf::Random::Range(_horizontalShiftBounds.x, _horizontalShiftBounds.y);
}

float UiCollectData::RollVerticalShift() const {
    return tf::Random::Range(_verticalShiftBounds.x, _verticalShiftBounds.y);
}

// With the default ranges 505 lies at (505 - 10) / 990 = 0.5, giving 10 + 90 * 0.5 = 55 icons.
// Currency outside its range is clamped to the nearer end, and an empty range gives the first icon
// count instead of dividing by zero.
int UiCollectData::GetObjectsCount(double currency) const {
    const double lo = _currencyAmount.x, hi = _currencyAmount.y;
    const double t = lo == hi ? 0.0 : std::clamp((currency - lo) / (hi - lo), 0.0, 1.0);
    const double count = _collectObjectsAmount.x + (_collectObjectsAmount.y - _collectObjectsAmount.x) * t;
    // Halves go to the even neighbour: 10.5 icons are 10, 11.5 are 12.
    const double down = std::floor(count);
    const double frac = count - down;
    double rounded = frac > 0.5 ? down + 1 : down;
    if (frac == 0.5 && std::fmod(down, 2.0) != 0) rounded = down + 1;
    return static_cast<int>(rounded);
}

}  // namespace MorvalenTools::Menus::Feedbacks
