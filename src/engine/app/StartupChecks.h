#pragma once
// Paths of a run that would otherwise fail only at its end, after every frame has run:
// the report and screenshot files and the data folder are looked at before the first
// frame, without creating or changing anything.
#include <string>

#include "engine/app/CommandLine.h"

namespace rollway::app {

// False with one line naming the flag and the problem.
bool CheckRunPaths(const Options& options, std::string& error);

}  // namespace rollway::app
