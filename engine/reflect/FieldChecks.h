// FieldChecks: helpers for a class's Validate (see TypeRegistry.h). An authored number that sizes memory
// or a loop must lie in a range the game can afford; out of range it is a content problem, named by its
// field, and the value is put back in range so that the game goes on.
//   void Validate(std::vector<std::string>& problems) {
//       tf::KeepInRange(problems, "MaxSimultaneousTouch", MaxSimultaneousTouch, 1, 10);
//   }
#pragma once

#include <fmt/format.h>

#include <cmath>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace tf {

// Clamps `value` into [lo, hi] (NaN becomes lo); false, with a problem, when it was outside.
template <class T>
bool KeepInRange(std::vector<std::string>& problems, std::string_view field, T& value, T lo, T hi) {
    bool inside = value >= lo && value <= hi;  // false for NaN
    if (inside) return true;
    T fixed = value > hi ? hi : lo;
    problems.push_back(fmt::format("{}: {} is out of range ({} to {}); {} is used", field, value, lo, hi, fixed));
    value = fixed;
    return false;
}

// An enum stored as an int: one of [first, last]; else `fallback`, with a problem.
template <class E>
bool KeepEnumInRange(std::vector<std::string>& problems, std::string_view field, E& value, E first, E last, E fallback) {
    using U = std::underlying_type_t<E>;
    auto v = static_cast<U>(value);
    if (v >= static_cast<U>(first) && v <= static_cast<U>(last)) return true;
    problems.push_back(fmt::format("{}: {} is not one of {} to {}; {} is used", field, v, static_cast<U>(first),
                                   static_cast<U>(last), static_cast<U>(fallback)));
    value = fallback;
    return false;
}

// A problem for a list the game indexes: it must not be empty.
template <class L>
bool RequireNotEmpty(std::vector<std::string>& problems, std::string_view field, const L& list) {
    if (!list.empty()) return true;
    problems.push_back(fmt::format("{}: must not be empty", field));
    return false;
}

}  // namespace tf
