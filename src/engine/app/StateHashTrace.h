#pragma once
// The state fingerprints of a run for its report: "state_hash" in each level entry, taken
// when the level's scene gives way to the next one or the run ends, and with --hash-every N
// a trace of {frame, hash} at frames 0, N, 2N... so two runs can be bisected to the first
// frame at which they part.
#include <cstdint>
#include <vector>

#include "engine/services/RunReportData.h"

namespace rollway {
class World;
}

namespace rollway::app {

class StateHashTrace {
public:
    // every = 0: level hashes only. expectedFrames sizes the trace up front.
    StateHashTrace(int64_t every, int64_t expectedFrames);

    // After each frame; frame counts from 0.
    void AfterFrame(int64_t frame, World& world);
    // The open level entry gets its hash unless it has one already.
    void LevelEnds(World& world);
    // "hashes" for the report (only with --hash-every).
    void AddTo(Json& report) const;

private:
    struct Sample {
        int64_t frame;
        std::uint64_t hash;
    };
    int64_t every_;
    std::vector<Sample> samples_;
};

}  // namespace rollway::app
