/*
 * Checks the shared Random generator for repeatable sequences, the exact ends of its ranges and
 * the spread of its points. Every test seeds it first, because draws made elsewhere would shift
 * the sequence; with fixed seeds the statistical checks give the same result on each run.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>
#include <vector>

#include "platform/Random.h"

namespace rollway {
namespace {

TEST(RandomTest, SeededDrawsRepeatAndArePinnedAcrossStandardLibraries) {
    auto draw = [] {
        std::vector<float> out;
        for (int i = 0; i < 20; ++i) {
            // Integers this small convert to float exactly, so whole sequences can be compared
            // with ==.
            out.push_back(static_cast<float>(Random::Range(0, 100)));
            out.push_back(Random::Range(-2.5f, 7.0f));
            Vector2 p = Random::InsideUnitCircle();
            out.push_back(p.x);
            out.push_back(p.y);
        }
        return out;
    };
    Random::Seed(42);
    std::vector<float> first = draw();
    Random::Seed(42);
    EXPECT_EQ(draw(), first);
    Random::Seed(43);
    EXPECT_NE(draw(), first);

    // mt19937 output is fixed by the standard and the mapping is ours, so these hold
    // with libstdc++ and libc++ alike.
    Random::Seed(12345);
    std::vector<int> pinned;
    for (int i = 0; i < 4; ++i) pinned.push_back(Random::Range(0, 10));
    EXPECT_EQ(pinned, (std::vector<int>{0, 1, 5, 3}));
}

TEST(RandomTest, IntegerRangesExcludeTheUpperEnd) {
    Random::Seed(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(-1, 3);
        ASSERT_GE(v, -1);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{-1, 0, 1, 2}));

    struct Case { int min, max, expected; };
    // A range with one value, an empty range and a reversed one all return min.
    for (Case c : {Case{5, 6, 5}, Case{5, 5, 5}, Case{5, 2, 5}}) {
        EXPECT_EQ(Random::Range(c.min, c.max), c.expected) << c.min << ".." << c.max;
    }
    // The widest span does not overflow.
    for (int i = 0; i < 100; ++i) EXPECT_LT(Random::Range(INT_MIN, INT_MAX), INT_MAX);
}

TEST(RandomTest, FloatRangesReachBothEndsExactly) {
    // Seeds whose first draw is the top and the bottom of the 24-bit grid.
    Random::Seed(14784396);
    EXPECT_EQ(Random::Value(), 1.0f);
    // Value used up the first draw, so the seed is set again to give Range the same one. It must
    // return the end itself, not a rounded neighbour.
    Random::Seed(14784396);
    EXPECT_EQ(Random::Range(0.1f, 0.3f), 0.3f);
    Random::Seed(68341133);
    EXPECT_EQ(Random::Value(), 0.0f);
    Random::Seed(68341133);
    EXPECT_EQ(Random::Range(0.1f, 0.3f), 0.1f);

    Random::Seed(3);
    for (int i = 0; i < 2000; ++i) {
        float v = Random::Range(0.1f, 0.3f);
        ASSERT_GE(v, 0.1f);
        ASSERT_LE(v, 0.3f);
        // The span of 6e38 exceeds the largest float, about 3.4e38, so max - min computed in float
        // would be infinite.
        float wide = Random::Range(-3.0e38f, 3.0e38f);
        ASSERT_TRUE(std::isfinite(wide));
    }
    EXPECT_EQ(Random::Range(2.0f, 2.0f), 2.0f);
}

TEST(RandomTest, UnitShapesStayInsideAndFillTheirShape) {
    Random::Seed(11);
    int quadrants[4] = {};
    int nearRim = 0;
    for (int i = 0; i < 4000; ++i) {
        Vector2 p = Random::InsideUnitCircle();
        ASSERT_LE(p.SqrMagnitude(), 1.0f);
        // A negative x adds 1 and a negative y adds 2, so (-0.2, -0.3) counts in quadrant 3.
        ++quadrants[(p.x < 0 ? 1 : 0) + (p.y < 0 ? 2 : 0)];
        if (p.SqrMagnitude() > 0.81f) ++nearRim;  // the ring beyond r = 0.9 holds 19 % of the disc
    }
    // An even spread puts about 1000 of the 4000 points in each quadrant.
    for (int q : quadrants) EXPECT_GT(q, 800);
    // About 760 points are expected here. Drawing the radius evenly would crowd the centre and
    // leave only about 400.
    EXPECT_GT(nearRim, 600);

    for (int i = 0; i < 1000; ++i) {
        ASSERT_LE(Random::InsideUnitSphere().SqrMagnitude(), 1.0f);
        ASSERT_NEAR(Random::OnUnitSphere().Magnitude(), 1.0f, 1e-5f);
    }
}

}  // namespace
}  // namespace rollway
