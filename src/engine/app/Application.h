#pragma once
#include <string>
#include <vector>

#include "engine/app/CommandLine.h"
#include "engine/services/RunReportData.h"

namespace rollway {
class World;
}

namespace rollway::app {

// Runs the game with the given options; returns the process exit status.
int Run(const Options& options);

// frameLevels: for each frame, the index of the report's level entry it belongs to
// (-1: none), which gives every level entry its own frame times in level_frame_ms.
Json BuildReport(const World& world, const std::vector<double>& frameMs, const std::vector<int>& frameLevels);
bool WriteReport(const std::string& path, const Json& report);

}  // namespace rollway::app
