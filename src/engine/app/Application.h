#pragma once
#include <string>
#include <vector>

#include "engine/app/CommandLine.h"
#include "engine/app/FrameTimeStats.h"
#include "engine/services/RunReportData.h"

namespace rollway {
class World;
}

namespace rollway::app {

// Runs the game with the given options; returns the process exit status.
int Run(const Options& options);

Json BuildReport(const World& world, const FrameTimeStats& frameMs);
bool WriteReport(const std::string& path, const Json& report);

}  // namespace rollway::app
