/*
 * Pins down how a curve is evaluated and loaded. The tests build curves from literal keys, from
 * the ready-made shapes or from JSON text, then compare Evaluate() with values worked out by hand.
 * They cover times outside the keys, the interpolation between two keys, and keys that arrive out
 * of order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/AnimationCurve.h"
#include "platform/JsonRecord.h"

using namespace rollway;

namespace {

TEST(AnimationCurveTest, HoldsTheEndValuesOutsideTheKeysAndTheFirstAtNaN) {
    // Each key is time, value, in tangent, out tangent. The outer tangents 5 and 7 are nonzero, so
    // a curve that extrapolated along them would miss the held end values.
    const AnimationCurve c({{0.2f, 3.0f, 0, 5}, {0.8f, -1.0f, 7, 0}});
    EXPECT_FLOAT_EQ(c.Evaluate(-10.0f), 3.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(0.2f), 3.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(0.8f), -1.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(1e9f), -1.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(std::numeric_limits<float>::infinity()), -1.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(std::nanf("")), 3.0f);
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(0.5f), 0.0f);
    EXPECT_FLOAT_EQ(AnimationCurve({{1, 4, 9, 9}}).Evaluate(0.0f), 4.0f);
}

TEST(AnimationCurveTest, InterpolatesByCubicHermiteWithTangentsScaledBySpan) {
    // Midpoint of a segment: (a + b) / 2 + span * (outA - inB) / 8.
    const AnimationCurve c({{2, 10, 0, 4}, {6, 2, -1, 0}});
    // The segment runs from 10 to 2 over a span of 4, so the value is 6 + 4 * 5 / 8 = 8.5.
    EXPECT_NEAR(c.Evaluate(4.0f), 6.0f + 4.0f * (4.0f + 1.0f) / 8.0f, 1e-5f);
    // Flat tangents give a smooth step: 3s^2 - 2s^3.
    EXPECT_NEAR(AnimationCurve::EaseInOut01().Evaluate(0.25f), 0.15625f, 1e-6f);
    EXPECT_NEAR(AnimationCurve::EaseInOut01().Evaluate(0.5f), 0.5f, 1e-6f);
    EXPECT_NEAR(AnimationCurve::Linear01().Evaluate(0.3f), 0.3f, 1e-6f);
    // The slope is (20 - 10) / (3 - 1) = 5, so half a unit after the first key gives 12.5.
    EXPECT_NEAR(AnimationCurve::Linear(1, 10, 3, 20).Evaluate(1.5f), 12.5f, 1e-5f);
    const AnimationCurve swing = AnimationCurve::OutAndBack01();
    EXPECT_FLOAT_EQ(swing.Evaluate(0.5f), 1.0f);
    EXPECT_FLOAT_EQ(swing.Evaluate(1.0f), 0.0f);
    // An infinite tangent holds the earlier value up to the next key.
    const AnimationCurve step({{0, 1, 0, std::numeric_limits<float>::infinity()}, {1, 5, 0, 0}});
    EXPECT_FLOAT_EQ(step.Evaluate(0.99f), 1.0f);
    EXPECT_FLOAT_EQ(step.Evaluate(1.0f), 5.0f);
}

TEST(AnimationCurveTest, LoadsInlineKeysInAnyOrder) {
    AnimationCurve c;
    ASSERT_TRUE(FromJsonText(R"({"keys": [{"time": 1, "value": 1, "inTangent": 1, "outTangent": 1},
                                           {"time": 0, "value": 0, "inTangent": 1, "outTangent": 1}]})",
                             c));
    ASSERT_EQ(c.Keys().size(), 2u);
    EXPECT_FLOAT_EQ(c.Keys()[0].time, 0.0f);
    EXPECT_NEAR(c.Evaluate(0.25f), 0.25f, 1e-6f);
    // A key added late must land in its sorted place, here between times 0 and 1.
    c.AddKey({0.5f, 2.0f, 0, 0});
    EXPECT_FLOAT_EQ(c.Keys()[1].time, 0.5f);
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 2.0f);
}

}  // namespace
