#pragma once
// A run report without what the clock decides (frame, load and bot times, the analytics
// dates), so the reports of two runs of one seed, or of a run and its replay, compare whole.
#include <nlohmann/json.hpp>

namespace rollway::testing_support {

inline nlohmann::json WithoutTimings(nlohmann::json report) {
    for (const char* key : {"frame_ms", "level_frame_ms", "load_ms", "bot_ms"}) report.erase(key);
    if (report.contains("analytics"))
        for (auto& event : report["analytics"]) event.erase("time");
    return report;
}

}  // namespace rollway::testing_support
