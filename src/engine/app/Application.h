#pragma once
#include <string>
#include <vector>

#include "engine/app/CommandLine.h"
#include "engine/services/FrameTimeStats.h"
#include "engine/services/RunReportData.h"

namespace rollway {
class World;
}

namespace rollway::app {

class StateHashTrace;

// Runs the game with the given options; returns the process exit status.
int Run(const Options& options);

// worstPlay: see WorstPlayFrame.
// levelFrameMs: median, p99 and max of the frame times of each report level entry, in
// the entries' order (given apart from `levels`, which a seed repeats exactly). hashes,
// when given, adds the --hash-every trace.
Json BuildReport(const World& world, const FrameTimeStats& frameMs, const WorstPlayFrame& worstPlay, const Json& levelFrameMs,
                 const StateHashTrace* hashes = nullptr);
bool WriteReport(const std::string& path, const Json& report);
// median, p99 and max of a set of frame times, as the report gives them.
Json FrameSummary(const FrameTimeStats& frames);

}  // namespace rollway::app
