/*
 * Checks a running summary of frame times against an exact sort of the same frames. Count and
 * maximum must match exactly, while a percentile may differ from the sorted value by at most 1 %
 * of it. A second test covers the empty summary, a single frame and frames outside the bucket
 * range.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "engine/services/FrameTimeStats.h"

using rollway::app::FrameTimeStats;

namespace {

// The percentile an exact sort gives, as the report computed it from every frame.
double SortedPercentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    // Nearest rank: adding 0.5 before the cast rounds to the closest index. v must not be empty,
    // since size() - 1 would wrap around.
    return v[static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5)];
}

TEST(FrameTimeStatsTest, PercentilesAreWithinOnePercentOfAnExactSort) {
    std::mt19937 random(7);
    std::lognormal_distribution<double> typical(std::log(4.0), 0.6);  // around 4 ms
    std::uniform_real_distribution<double> spread(0.002, 900.0);
    const std::vector<std::vector<double>> runs = [&] {
        std::vector<std::vector<double>> r(3);
        for (int i = 0; i < 20000; ++i) r[0].push_back(typical(random));
        for (int i = 0; i < 5000; ++i) r[1].push_back(spread(random));
        // Ten of the 999 frames are hitches, so p = 0.99 gives 988.52 and index 988, the last 16.7
        // in sorted order. One rank higher would already read 250.
        for (int i = 0; i < 999; ++i) r[2].push_back(i % 100 == 0 ? 250.0 : 16.7);  // a hitch every 100 frames
        return r;
    }();
    for (const auto& frames : runs) {
        FrameTimeStats stats;
        for (double ms : frames) stats.Add(ms);
        EXPECT_EQ(stats.Count(), frames.size());
        EXPECT_EQ(stats.MaxMs(), *std::max_element(frames.begin(), frames.end()));
        for (double p : {0.0, 0.5, 0.9, 0.99, 1.0}) {
            const double exact = SortedPercentile(frames, p);
            EXPECT_NEAR(stats.PercentileMs(p), exact, exact * 0.01) << "p = " << p;
        }
    }
}

TEST(FrameTimeStatsTest, EmptySingleAndOutOfRangeFrames) {
    FrameTimeStats stats;
    EXPECT_EQ(stats.PercentileMs(0.5), 0.0);
    EXPECT_EQ(stats.MaxMs(), 0.0);
    stats.Add(3.25);
    EXPECT_EQ(stats.PercentileMs(0.5), 3.25);  // one frame is known exactly
    EXPECT_EQ(stats.PercentileMs(0.99), 3.25);
    stats.Add(5e7);      // beyond the last bucket
    stats.Add(0.0);      // below the first
    EXPECT_EQ(stats.MaxMs(), 5e7);
    EXPECT_EQ(stats.PercentileMs(1.0), 5e7);
    EXPECT_EQ(stats.PercentileMs(0.0), 0.0);
    EXPECT_DOUBLE_EQ(stats.SumMs(), 3.25 + 5e7);
}

}  // namespace
