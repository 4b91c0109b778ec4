#include "engine/app/StateHashTrace.h"

#include <algorithm>

#include "engine/scene/WorldStateHash.h"

namespace rollway::app {

StateHashTrace::StateHashTrace(long every, long expectedFrames) : every_(every) {
    if (every_ > 0) samples_.reserve(static_cast<size_t>(std::max(expectedFrames, 0L) / every_ + 1));
}

void StateHashTrace::AfterFrame(long frame, World& world) {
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
