/*
 * Captures what a recorded run began with and rebuilds it for a replay. The hashes and the program
 * identity tell which data and program ran, while ReadStartFiles turns a data folder into name and
 * text pairs that PrepareReplayFolder later writes into an empty folder. File system errors are
 * taken through error codes, so a missing folder yields an empty result instead of an exception.
 */
#include "engine/app/RecordingStart.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/scene/WorldStateHash.h"
#include "platform/Files.h"
#include "platform/StateHasher.h"

#ifndef ROLLWAY_VERSION
// Without a version from the build, ProgramIdentity gives "rollway unknown".
#define ROLLWAY_VERSION "unknown"
#endif

namespace rollway::app {

namespace fs = std::filesystem;

namespace {
constexpr const char* kAnalyticsLog = "analytics.jsonl";

bool IsStartFile(const fs::path& path) {
    const std::string name = path.filename().string();
    // extension() looks at the last dot only: "prefs.json.tmp" is skipped, "prefs.json" is kept.
    return name != kAnalyticsLog && path.extension() != ".tmp";
}
}  // namespace

std::string ProgramIdentity() { return std::string("rollway ") + ROLLWAY_VERSION; }

std::string BuildJsonHash(const std::string& contentRoot) {
    StateHasher hasher;
    // An unreadable build.json hashes like an empty one.
    hasher.Add(ReadWholeFile((fs::path(contentRoot) / "build.json").string()).value_or(""));
    return StateHashText(hasher.Value());
}

std::string ContentHash(const std::string& contentRoot) {
    std::vector<std::string> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(contentRoot, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec)) files.push_back(fs::relative(it->path(), contentRoot, ec).generic_string());
    // Directory order differs between file systems; names in order do not.
    std::sort(files.begin(), files.end());
    StateHasher hasher;
    for (const std::string& name : files) {
        // The relative path goes in ahead of the contents, so moving or renaming a file changes
        // the hash even when its bytes stay the same.
        hasher.Add(name);
        hasher.Add(ReadWholeFile((fs::path(contentRoot) / name).string()).value_or(""));
    }
    return StateHashText(hasher.Value());
}

StartFiles ReadStartFiles(const std::string& folder) {
    StartFiles files;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec) || !IsStartFile(it->path())) continue;
        if (auto text = ReadWholeFile(it->path().string())) files.emplace_back(it->path().filename().string(), *text);
    }
    // Sorted by name, so the same folder gives the same list whatever order the system reports.
    std::sort(files.begin(), files.end());
    return files;
}

bool PrepareReplayFolder(const std::string& requested, const StartFiles& files, std::string& folder,
                         std::string& error) {
    std::error_code ec;
    if (requested.empty()) {
        std::optional<std::string> made = MakeUniqueFolder("rollway-replay-");
        if (!made) {
            error = "cannot make a temporary data folder for the replay";
            return false;
        }
        folder = *made;
    } else {
        // A missing path passes; an existing one must be a directory with nothing in it, so a
        // plain file is refused too.
        if (fs::exists(requested, ec) && !(fs::is_directory(requested, ec) && fs::is_empty(requested, ec))) {
            error = "--data-dir " + requested +
                    " is not empty; a replay starts from the recorded data files, so give a new or empty folder";
            return false;
        }
        folder = requested;
    }
    // The folder is already set here, so the caller has its name even when a write fails.
    for (const auto& [name, text] : files)
        if (!ReplaceFileAtomically((fs::path(folder) / name).string(), text)) {
            error = "cannot write the recorded start file " + name + " into " + folder;
            return false;
        }
    return true;
}

void RemoveReplayFolder(const std::string& folder) {
    std::error_code ec;
    fs::remove_all(folder, ec);
}

}  // namespace rollway::app
