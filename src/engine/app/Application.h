#pragma once
#include <string>
#include <vector>

#include "engine/app/CommandLine.h"
#include "engine/services/RunReportData.h"

namespace rollway {
class World;
}

namespace rollway::app {

class StateHashTrace;

// Runs the game with the given options; returns the process exit status.
int Run(const Options& options);

// hashes, when given, adds the --hash-every trace.
Json BuildReport(const World& world, const std::vector<double>& frameMs, const StateHashTrace* hashes = nullptr);
bool WriteReport(const std::string& path, const Json& report);

}  // namespace rollway::app
