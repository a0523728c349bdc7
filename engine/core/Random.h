// The engine's global random generator: one seeded stream for the whole game, so that two runs with
// the same seed and input play the same. Range(int, int) excludes the upper bound; Range(float, float)
// includes both.
#pragma once

#include "engine/core/Math.h"

#include <cstdint>

namespace tf {

// xorshift128: small, fast, and the same numbers on every platform.
class RandomStream {
public:
    explicit RandomStream(std::uint32_t seed = 1) { Seed(seed); }
    void Seed(std::uint32_t seed);
    std::uint32_t NextUInt();
    float NextFloat01();  // [0, 1]
    int Range(int minInclusive, int maxExclusive);
    float Range(float minInclusive, float maxInclusive);

private:
    std::uint32_t x_ = 0, y_ = 0, z_ = 0, w_ = 0;
};

class Random {
public:
    static void InitState(std::uint32_t seed);
    static std::uint32_t seed();
    static int Range(int minInclusive, int maxExclusive);
    static float Range(float minInclusive, float maxInclusive);
    static float value();  // [0, 1]
    static Vector3 insideUnitSphere();
    static Vector2 insideUnitCircle();
    static Vector3 onUnitSphere();
    static Quaternion rotation();
    static RandomStream& stream();
};

}  // namespace tf
