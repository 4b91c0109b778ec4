/*
 * Holds the portable float trigonometry to the C library's double results, counted in float steps,
 * then to exact bit patterns at the edges of each function's domain. The last test checks that the
 * global float functions return the same bits as the portable ones. Values are compared as
 * integers made from their bits, either ordered to measure a distance or raw to demand identity.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "platform/PortableTrig.h"

namespace rollway {
namespace {

// Maps floats to integers so that neighbours differ by 1, even across zero: the smallest negative
// float gives -1, both zeros give 0 and the smallest positive gives 1. The result is 64 bits wide
// because the distance between large values of opposite sign overflows 32.
std::int64_t Ordered(float v) {
    std::int32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits < 0 ? -static_cast<std::int64_t>(bits & 0x7fffffff) : bits;
}

// Distance in float steps between two values (0 when equal, including -0 and +0).
std::int64_t UlpDistance(float a, float b) { return std::llabs(Ordered(a) - Ordered(b)); }

// Raw bits tell -0 from +0, which a float comparison treats as equal.
std::uint32_t Bits(float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

struct Sweep {
    const char* name;
    float (*portable)(float);
    double (*reference)(double);
    float from, to;
};

// The std functions are overloaded; these wrappers fix the double version as plain functions a
// Sweep can point to.
double Sin(double x) { return std::sin(x); }
double Cos(double x) { return std::cos(x); }
double Asin(double x) { return std::asin(x); }
double Acos(double x) { return std::acos(x); }

// Each function stays within one float step of the double-precision C library value
// rounded to float, across the angles the game and Bullet use and well beyond them
// (every quadrant, the reduction's coarse range, the domain ends).
TEST(PortableTrigTest, MatchesDoublePrecisionReferenceWithinOneStep) {
    const Sweep sweeps[] = {
        {"sin", PortableSin, Sin, -20.0f, 20.0f},
        {"cos", PortableCos, Cos, -20.0f, 20.0f},
        {"sin far", PortableSin, Sin, 9.0e4f, 3.0e5f},
        {"cos far", PortableCos, Cos, -3.0e5f, -9.0e4f},
        {"asin", PortableAsin, Asin, -1.0f, 1.0f},
        {"acos", PortableAcos, Acos, -1.0f, 1.0f},
    };
    constexpr int kSteps = 200000;
    for (const Sweep& s : sweeps) {
        std::int64_t worst = 0;
        for (int i = 0; i <= kSteps; ++i) {
            // Computed from i each time, so rounding errors do not pile up. The last i gives a
            // factor of exactly 1, and -1 + 2 * 1 lands on the domain end of asin and acos without
            // overshooting into NaN.
            const float x = s.from + (s.to - s.from) * (static_cast<float>(i) / kSteps);
            const float want = static_cast<float>(s.reference(x));
            worst = std::max(worst, UlpDistance(s.portable(x), want));
        }
        EXPECT_LE(worst, 1) << s.name;
    }
    std::int64_t worst = 0;
    for (int i = 0; i < 720; ++i) {
        for (float radius : {1e-3f, 0.7f, 3.0f, 250.0f}) {
            // Half-degree steps from 0 to 359.5 degrees, in radians.
            const float a = static_cast<float>(i) * 0.5f * 0.0174532925f;
            const float y = radius * static_cast<float>(std::sin(a)), x = radius * static_cast<float>(std::cos(a));
            // The reference takes the same rounded y and x, not the angle a: rounding has already
            // shifted the direction slightly, and a runs to nearly 2 pi while atan2 stays within
            // plus or minus pi.
            worst = std::max(worst, UlpDistance(PortableAtan2(y, x), static_cast<float>(std::atan2(double{y}, double{x}))));
        }
    }
    EXPECT_LE(worst, 1) << "atan2";
}

TEST(PortableTrigTest, EdgeValuesFollowTheCLibraryConventions) {
    const float pi = static_cast<float>(3.14159265358979323846);
    const float halfPi = static_cast<float>(1.57079632679489661923);
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        float got, want;
    };
    // For atan2 the sign of a zero y picks the side: with x = -1, +0 gives pi and -0 gives -pi.
    const Case cases[] = {
        {"sin +0", PortableSin(0.0f), 0.0f},
        {"sin -0", PortableSin(-0.0f), -0.0f},
        {"cos 0", PortableCos(0.0f), 1.0f},
        {"asin 1", PortableAsin(1.0f), halfPi},
        {"asin -1", PortableAsin(-1.0f), -halfPi},
        {"acos -1", PortableAcos(-1.0f), pi},
        {"acos 1", PortableAcos(1.0f), 0.0f},
        {"atan2 +0,-1", PortableAtan2(0.0f, -1.0f), pi},
        {"atan2 -0,-1", PortableAtan2(-0.0f, -1.0f), -pi},
        {"atan2 -0,+1", PortableAtan2(-0.0f, 1.0f), -0.0f},
        {"atan2 1,0", PortableAtan2(1.0f, 0.0f), halfPi},
        {"atan2 -1,-0", PortableAtan2(-1.0f, -0.0f), -halfPi},
        {"atan2 1,-inf", PortableAtan2(1.0f, -inf), pi},
        {"atan2 inf,1", PortableAtan2(inf, 1.0f), halfPi},
    };
    for (const Case& c : cases) EXPECT_EQ(Bits(c.got), Bits(c.want)) << c.name;
    // NaN has many bit patterns and equals nothing, itself included, so these results are tested
    // with isnan instead.
    for (float bad : {PortableSin(inf), PortableCos(-inf), PortableAsin(1.5f), PortableAcos(-1.0001f),
                      PortableAtan2(std::nanf(""), 1.0f)})
        EXPECT_TRUE(std::isnan(bad));
}

// The program's own sinf/cosf/asinf/acosf/atan2f (the ones Bullet calls) are the portable
// ones, and the die's first-step angle that the two C libraries round differently gets
// the same, correctly rounded bits.
TEST(PortableTrigTest, ProgramsFloatFunctionsAreThePortableOnes) {
    // The volatile pointers are read anew at each call, which keeps the compiler from folding the
    // calls into constants or built-in versions; the functions linked into the program really run.
    float (*volatile sinF)(float) = &::sinf;
    float (*volatile cosF)(float) = &::cosf;
    float (*volatile asinF)(float) = &::asinf;
    float (*volatile acosF)(float) = &::acosf;
    float (*volatile atan2F)(float, float) = &::atan2f;
    const float dieAngle = 0x1.972838p-3f;
    // The expected value is written out in hex, which is exact, so this check does not rest on
    // PortableSin.
    EXPECT_EQ(Bits(sinF(dieAngle)), Bits(0x1.947af4p-3f));
    for (float x : {dieAngle, 0.3f, -2.5f, 7.0f}) {
        EXPECT_EQ(Bits(sinF(x)), Bits(PortableSin(x)));
        EXPECT_EQ(Bits(cosF(x)), Bits(PortableCos(x)));
        EXPECT_EQ(Bits(atan2F(x, 0.7f)), Bits(PortableAtan2(x, 0.7f)));
    }
    // Kept out of the loop because -2.5 and 7 lie outside the domain of asin and acos.
    EXPECT_EQ(Bits(asinF(0.3f)), Bits(PortableAsin(0.3f)));
    EXPECT_EQ(Bits(acosF(-0.6f)), Bits(PortableAcos(-0.6f)));
}

}  // namespace
}  // namespace rollway
