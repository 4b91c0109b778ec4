#include "platform/Random.h"

#include <unistd.h>

#include <chrono>
#include <random>

#include "engine/storage/RandomState.h"

namespace rollway::Random {
namespace {

std::uint32_t StartSeed() {
    std::uint32_t seed = static_cast<std::uint32_t>(
        std::chrono::steady_clock::now().time_since_epoch().count());
    // The system's entropy where it has some; the clock alone will do for a game.
    std::uint32_t entropy = 0;
    if (::getentropy(&entropy, sizeof entropy) == 0) seed ^= entropy;
    return seed;
}

// std::mt19937's output sequence is fixed by the standard; the distributions are
// not, so every mapping below is done by hand.
std::mt19937& Engine() {
    static std::mt19937 engine(StartSeed());
    return engine;
}

// The generator's state is its seed and the number of draws since: two runs that agree on
// both hold the same state, which a fingerprint can say in two numbers.
struct Position {
    std::uint32_t seed = 0;
    std::uint64_t draws = 0;
};
Position& Drawn() {
    static Position position;
    return position;
}

std::uint32_t NextBits() {
    ++Drawn().draws;
    return static_cast<std::uint32_t>(Engine()());
}

// Uniform in [0, span) without modulo bias: drop the few draws below 2^32 mod span.
std::uint32_t UniformBelow(std::uint32_t span) {
    const std::uint32_t threshold = (0u - span) % span;
    for (;;) {
        std::uint32_t bits = NextBits();
        if (bits >= threshold) return bits % span;
    }
}

}  // namespace

void Seed(std::uint32_t seed) {
    Engine().seed(seed);
    Drawn() = Position{seed, 0};
}

int Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + UniformBelow(span));
}

float Value() {
    // 24 random bits over 2^24 - 1 steps: 0 and 1 are both exact outcomes.
    return static_cast<float>(NextBits() >> 8) / 16777215.0f;
}

float Range(float minInclusive, float maxInclusive) {
    float t = Value();
    // This form gives the ends exactly and cannot overflow for wide ranges.
    float r = minInclusive * (1.0f - t) + maxInclusive * t;
    float lo = minInclusive < maxInclusive ? minInclusive : maxInclusive;
    float hi = minInclusive < maxInclusive ? maxInclusive : minInclusive;
    return r < lo ? lo : (r > hi ? hi : r);
}

Vector2 InsideUnitCircle() {
    // Rejection from the square: plain arithmetic, so it repeats on every libm.
    for (;;) {
        Vector2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.SqrMagnitude() <= 1.0f) return p;
    }
}

Vector3 InsideUnitSphere() {
    for (;;) {
        Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.SqrMagnitude() <= 1.0f) return p;
    }
}

Vector3 OnUnitSphere() {
    for (;;) {
        Vector3 p = InsideUnitSphere();
        float sqr = p.SqrMagnitude();
        // Points near the centre have no reliable direction.
        if (sqr > 1e-4f) return p / std::sqrt(sqr);
    }
}

}  // namespace rollway::Random

namespace rollway::storage {

void HashRandomState(StateHasher& hasher) {
    hasher.Add(static_cast<std::uint64_t>(Random::Drawn().seed));
    hasher.Add(Random::Drawn().draws);
}

}  // namespace rollway::storage
