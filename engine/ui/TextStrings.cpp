/*
 * Keeps one resolver and a counter for the process: installing a resolver bumps the counter, and
 * without one a key resolves to itself.
 */
#include "engine/ui/TextStrings.h"

namespace tf::TextStrings {

namespace {
Resolver gResolver = nullptr;
std::uint32_t gGeneration = 1;
}  // namespace

void SetResolver(Resolver resolver) {
    gResolver = resolver;
    Changed();
}

std::string Resolve(std::string_view key, std::span<const std::string> args) {
    if (gResolver) return gResolver(key, args);
    return std::string(key);
}

std::uint32_t Generation() { return gGeneration; }
void Changed() { ++gGeneration; }

}  // namespace tf::TextStrings
