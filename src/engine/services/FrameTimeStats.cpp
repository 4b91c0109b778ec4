#include "engine/services/FrameTimeStats.h"

#include <algorithm>
#include <cmath>

namespace rollway::app {

int FrameTimeStats::BucketOf(double milliseconds) {
    if (!(milliseconds > kLowestMs)) return 0;
    double b = std::log(milliseconds / kLowestMs) / std::log(kBucketRatio);
    return static_cast<int>(std::min(b, static_cast<double>(kBuckets - 1)));
}

// The geometric middle of a bucket is within half a bucket's width of anything in it.
double FrameTimeStats::BucketMiddle(int bucket) {
    return kLowestMs * std::pow(kBucketRatio, static_cast<double>(bucket) + 0.5);
}

void FrameTimeStats::Add(double milliseconds) {
    if (!std::isfinite(milliseconds) || milliseconds < 0.0) milliseconds = 0.0;
    ++counts_[static_cast<size_t>(BucketOf(milliseconds))];
    minMs_ = count_ == 0 ? milliseconds : std::min(minMs_, milliseconds);
    maxMs_ = count_ == 0 ? milliseconds : std::max(maxMs_, milliseconds);
    ++count_;
    sumMs_ += milliseconds;
}

double FrameTimeStats::PercentileMs(double p) const {
    if (count_ == 0) return 0.0;
    p = std::clamp(p, 0.0, 1.0);
    const auto rank = static_cast<std::uint64_t>(p * static_cast<double>(count_ - 1) + 0.5);
    if (rank == 0) return minMs_;
    if (rank == count_ - 1) return maxMs_;
    std::uint64_t below = 0;
    for (int b = 0; b < kBuckets; ++b) {
        below += counts_[static_cast<size_t>(b)];
        // The ends of the range are known exactly; everything between is a bucket's middle.
        if (below > rank) return std::clamp(BucketMiddle(b), minMs_, maxMs_);
    }
    return maxMs_;
}

}  // namespace rollway::app
