#include "engine/app/StateHashTrace.h"

#include <algorithm>

#include "engine/scene/WorldStateHash.h"

namespace rollway::app {

namespace {
// Room set aside up front at most; a longer trace grows as it goes, so a run asked for
// billions of frames (and stopped early by --seconds) does not claim memory for them.
constexpr int64_t kMostReservedSamples = int64_t{1} << 16;
}  // namespace

StateHashTrace::StateHashTrace(int64_t every, int64_t expectedFrames) : every_(every) {
    if (every_ > 0)
        samples_.reserve(static_cast<size_t>(
            std::min(std::max(expectedFrames, int64_t{0}) / every_ + 1, kMostReservedSamples)));
}

void StateHashTrace::AfterFrame(int64_t frame, World& world) {
    if (every_ > 0 && frame % every_ == 0) samples_.push_back({frame, HashWorldState(world)});
}

void StateHashTrace::LevelEnds(World& world) {
    Json* level = RunReportData::Instance().CurrentLevel();
    if (level && !level->contains("state_hash")) (*level)["state_hash"] = StateHashText(HashWorldState(world));
}

void StateHashTrace::AddTo(Json& report) const {
    if (every_ <= 0) return;
    Json hashes = Json::array();
    for (const Sample& s : samples_) hashes.push_back(Json{{"frame", s.frame}, {"hash", StateHashText(s.hash)}});
    report["hashes"] = std::move(hashes);
}

}  // namespace rollway::app
