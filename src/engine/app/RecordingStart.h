#pragma once
// Where a recorded run started, so a replay can start there too: the data folder's files
// (saved progress, preferences, service settings), and which program and game data ran.
#include <string>
#include <utility>
#include <vector>

namespace rollway::app {

using StartFiles = std::vector<std::pair<std::string, std::string>>;

// "rollway <version>".
std::string ProgramIdentity();
// Hashes of the content folder's build.json and of all its files (paths and contents).
std::string BuildJsonHash(const std::string& contentRoot);
std::string ContentHash(const std::string& contentRoot);

// The regular files directly in the folder, by name, except the analytics log (which the
// game only ever appends to) and half-written temporary files. Nothing for a missing folder.
StartFiles ReadStartFiles(const std::string& folder);

// The folder a replay runs in, holding the recorded start files. Without a requested
// folder: a new temporary one (removed again by RemoveReplayFolder). A requested folder
// must be missing or empty, so that a replay never overwrites anyone's progress.
bool PrepareReplayFolder(const std::string& requested, const StartFiles& files, std::string& folder,
                         std::string& error);
void RemoveReplayFolder(const std::string& folder);

}  // namespace rollway::app
