#pragma once
// The seeded generator that maps level numbers past the last level scene to scenes: a
// subtractive generator on 32-bit integers, bit-exact so that a level number always
// gives the same scene on every platform.
#include <cstdint>

namespace rollway {

class SubtractiveRandom {
public:
    explicit SubtractiveRandom(int32_t seed);
    // The next raw value in [0, MBIG).
    int32_t Sample();
    // A value in [minInclusive, maxExclusive), scaled in double precision.
    int32_t Next(int32_t minInclusive, int32_t maxExclusive);

    static constexpr int32_t MBIG = 2147483647;

private:
    int32_t table_[56] = {};
    int inext_ = 0;
    int inextp_ = 21;
};

}  // namespace rollway
