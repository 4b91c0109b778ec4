#pragma once
// Statistics of a series of timings for the run report (each frame's processing time,
// each bot decision), in constant memory however long the run: times fall into buckets
// 1% wide on a log scale from 1 microsecond to 1000 seconds, so a percentile is told
// within 1% of the value an exact sort would give (the count, the least and the greatest
// are exact).
#include <array>
#include <cstdint>

namespace rollway::app {

class FrameTimeStats {
public:
    void Add(double milliseconds);

    std::uint64_t Count() const { return count_; }
    double SumMs() const { return sumMs_; }
    double MaxMs() const { return count_ ? maxMs_ : 0.0; }
    // The frame time at rank round(p × (count − 1)) in ascending order, p from 0 to 1;
    // 0 when no frame was timed.
    double PercentileMs(double p) const;

private:
    static constexpr double kLowestMs = 1e-3;
    static constexpr double kBucketRatio = 1.01;
    static constexpr int kBuckets = 2084;  // 1e-3 × 1.01^2084 > 1e6 ms
    static int BucketOf(double milliseconds);
    static double BucketMiddle(int bucket);

    std::array<std::uint64_t, kBuckets> counts_{};
    std::uint64_t count_ = 0;
    double sumMs_ = 0.0;
    double minMs_ = 0.0;
    double maxMs_ = 0.0;
};

// The longest frame of play: of the frames that loaded no scene, the longest on the wall
// clock, less the autoplay bot's own time, and the most main-thread CPU time (which leaves
// out waits for a worker thread and time the system gave to other processes).
struct WorstPlayFrame {
    double wallMs = 0.0;
    double cpuMs = 0.0;
};

}  // namespace rollway::app
