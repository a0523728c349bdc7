/*
 * Maps tween progress to eased progress through tweeny's curves, and converts eases to and from
 * their names. EvaluateEase picks a curve by enum value and runs it from 0 to 1; the two name
 * functions share one table whose order has to follow the enum. Nothing here keeps state.
 */
#include "engine/tween/Ease.h"

#include <tweeny/easing.h>

#include <array>

namespace tf {

namespace {

// A template because each tweeny curve is a type of its own. Start 0 and end 1 make the result a
// plain fraction: InQuad at 0.5 gives 0.25.
template <class E>
float Run(const E& easing, float t) {
    return easing.run(t, 0.f, 1.f);
}

// Indexed by enum value, with Custom last to set the size: OutBack is 26, Custom 31. A new ease
// needs its name at the same place, or later names shift.
constexpr std::array<std::string_view, static_cast<std::size_t>(Ease::Custom) + 1> kNames = {
    "Linear",
    "InSine", "OutSine", "InOutSine",
    "InQuad", "OutQuad", "InOutQuad",
    "InCubic", "OutCubic", "InOutCubic",
    "InQuart", "OutQuart", "InOutQuart",
    "InQuint", "OutQuint", "InOutQuint",
    "InExpo", "OutExpo", "InOutExpo",
    "InCirc", "OutCirc", "InOutCirc",
    "InElastic", "OutElastic", "InOutElastic",
    "InBack", "OutBack", "InOutBack",
    "InBounce", "OutBounce", "InOutBounce",
    "Custom",
};

}  // namespace

float EvaluateEase(Ease ease, float t) {
    // The ends are pinned so every tween lands exactly on its end points (some Penner formulas, such
    // as Expo, only come within 0.001 of them).
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    using E = tweeny::easing;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return Run(E::sinusoidalIn, t);
        case Ease::OutSine: return Run(E::sinusoidalOut, t);
        case Ease::InOutSine: return Run(E::sinusoidalInOut, t);
        case Ease::InQuad: return Run(E::quadraticIn, t);
        case Ease::OutQuad: return Run(E::quadraticOut, t);
        case Ease::InOutQuad: return Run(E::quadraticInOut, t);
        case Ease::InCubic: return Run(E::cubicIn, t);
        case Ease::OutCubic: return Run(E::cubicOut, t);
        case Ease::InOutCubic: return Run(E::cubicInOut, t);
        case Ease::InQuart: return Run(E::quarticIn, t);
        case Ease::OutQuart: return Run(E::quarticOut, t);
        case Ease::InOutQuart: return Run(E::quarticInOut, t);
        case Ease::InQuint: return Run(E::quinticIn, t);
        case Ease::OutQuint: return Run(E::quinticOut, t);
        case Ease::InOutQuint: return Run(E::quinticInOut, t);
        case Ease::InExpo: return Run(E::exponentialIn, t);
        case Ease::OutExpo: return Run(E::exponentialOut, t);
        case Ease::InOutExpo: return Run(E::exponentialInOut, t);
        case Ease::InCirc: return Run(E::circularIn, t);
        case Ease::OutCirc: return Run(E::circularOut, t);
        case Ease::InOutCirc: return Run(E::circularInOut, t);
        case Ease::InElastic: return Run(E::elasticIn, t);
        case Ease::OutElastic: return Run(E::elasticOut, t);
        case Ease::InOutElastic: return Run(E::elasticInOut, t);
        case Ease::InBack: return Run(E::backIn, t);
        case Ease::OutBack: return Run(E::backOut, t);
        case Ease::InOutBack: return Run(E::backInOut, t);
        case Ease::InBounce: return Run(E::bounceIn, t);
        case Ease::OutBounce: return Run(E::bounceOut, t);
        case Ease::InOutBounce: return Run(E::bounceInOut, t);
        case Ease::Custom: return t;
    }
    // Reached only by a value outside the enum, which then acts as Linear.
    return t;
}

std::string_view EaseName(Ease ease) {
    // A negative value turns into a huge unsigned one, so a single check covers both ends and
    // yields an empty view.
    const auto i = static_cast<std::size_t>(ease);
    return i < kNames.size() ? kNames[i] : std::string_view{};
}

std::optional<Ease> EaseFromName(std::string_view name) {
    // The match is exact, case included: "OutBack" is found, "outback" gives nullopt.
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<Ease>(i);
    return std::nullopt;
}

}  // namespace tf
