/*
 * Produces a repeatable number sequence from a 32-bit seed and shapes it into ranges, points and
 * rotations. The Random functions share one stream, so adding, removing or reordering draws
 * changes the later results for the same seed.
 */
#include "engine/core/Random.h"

namespace tf {

void RandomStream::Seed(std::uint32_t seed) {
    // Spread the seed over the state with a multiplicative step so nearby seeds differ at once.
    x_ = seed;
    y_ = x_ * 1812433253u + 1;
    z_ = y_ * 1812433253u + 1;
    w_ = z_ * 1812433253u + 1;
    // An all-zero state would yield zeros forever, so one word must be non-zero.
    if ((x_ | y_ | z_ | w_) == 0) w_ = 1;
}

std::uint32_t RandomStream::NextUInt() {
    std::uint32_t t = x_ ^ (x_ << 11);
    x_ = y_;
    y_ = z_;
    z_ = w_;
    w_ = w_ ^ (w_ >> 19) ^ t ^ (t >> 8);
    return w_;
}

// 23 bits convert to float exactly, and dividing by their maximum makes 1 reachable.
float RandomStream::NextFloat01() { return static_cast<float>(NextUInt() & 0x7FFFFF) / static_cast<float>(0x7FFFFF); }

int RandomStream::Range(int minInclusive, int maxExclusive) {
    // Returns without drawing, so the stream does not advance.
    if (maxExclusive <= minInclusive) return minInclusive;
    // Computed in 64 bits because the span can exceed int. For Range(3, 7) it is 4, and a draw of
    // 10 gives 3 + 10 % 4 = 5.
    auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + NextUInt() % span);
}

float RandomStream::Range(float minInclusive, float maxInclusive) {
    float t = NextFloat01();
    return minInclusive + (maxInclusive - minInclusive) * t;
}

namespace {
RandomStream g_stream{1};
std::uint32_t g_seed = 1;
}  // namespace

void Random::InitState(std::uint32_t seed) {
    g_seed = seed;
    g_stream.Seed(seed);
}
std::uint32_t Random::seed() { return g_seed; }
RandomStream& Random::stream() { return g_stream; }
int Random::Range(int minInclusive, int maxExclusive) { return g_stream.Range(minInclusive, maxExclusive); }
float Random::Range(float minInclusive, float maxInclusive) { return g_stream.Range(minInclusive, maxInclusive); }
float Random::value() { return g_stream.NextFloat01(); }

Vector3 Random::insideUnitSphere() {
    // Retries points from the surrounding cube until one falls inside, so the number of draws
    // varies.
    for (;;) {
        Vector3 p{Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f)};
        if (glm::dot(p, p) <= 1.f) return p;
    }
}

Vector2 Random::insideUnitCircle() {
    for (;;) {
        Vector2 p{Range(-1.f, 1.f), Range(-1.f, 1.f)};
        if (glm::dot(p, p) <= 1.f) return p;
    }
}

Vector3 Random::onUnitSphere() {
    for (;;) {
        Vector3 p = insideUnitSphere();
        float l = glm::length(p);
        // Rejects points too near the centre to normalise reliably.
        if (l > 1e-4f) return p / l;
    }
}

Quaternion Random::rotation() {
    return Quaternion::Euler(Range(0.f, 360.f), Range(0.f, 360.f), Range(0.f, 360.f));
}

}  // namespace tf
