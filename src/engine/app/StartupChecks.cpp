/*
 * Looks at the run's output paths with stat and access only. CheckRunPaths passes each path in use
 * to a helper that returns a problem text, or nothing when the path will do, and puts the flag in
 * front of the first problem. A target that does not exist yet is judged by the folder that would
 * hold it.
 */
#include "engine/app/StartupChecks.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>

namespace rollway::app {
namespace {

namespace fs = std::filesystem;

bool IsFolder(const fs::path& p) {
    struct stat info {};
    return ::stat(p.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// stat follows links, so a link whose target is gone counts as not existing.
bool Exists(const fs::path& p) {
    struct stat info {};
    return ::stat(p.c_str(), &info) == 0;
}

// A folder where new files can be made.
std::optional<std::string> FolderProblem(const fs::path& folder) {
    if (!Exists(folder)) return "the folder " + folder.string() + " does not exist";
    if (!IsFolder(folder)) return folder.string() + " is not a folder";
    // Making an entry in a folder takes both write and search permission, hence the two bits.
    if (::access(folder.c_str(), W_OK | X_OK) != 0) return "the folder " + folder.string() + " cannot be written (" + std::strerror(errno) + ")";
    return std::nullopt;
}

// A file the run will create or overwrite at its end.
std::optional<std::string> OutputFileProblem(const std::string& path) {
    const fs::path p(path);
    if (Exists(p)) {
        if (IsFolder(p)) return path + " is a folder";
        if (::access(p.c_str(), W_OK) != 0) return path + " cannot be written (" + std::strerror(errno) + ")";
        return std::nullopt;
    }
    // A bare name such as "out.json" has no parent path, so the current folder is checked.
    return FolderProblem(p.has_parent_path() ? p.parent_path() : fs::path("."));
}

// The data folder is made on the first save, with any folders missing above it: the
// nearest one that exists must let it be made.
std::optional<std::string> DataFolderProblem(const std::string& path) {
    std::error_code ignored;
    fs::path p = fs::absolute(fs::path(path), ignored).lexically_normal();
    if (Exists(p)) return IsFolder(p) ? FolderProblem(p) : std::optional<std::string>(path + " is not a folder");
    // With only /home/u present, /home/u/a/b climbs past /home/u/a and checks /home/u. The climb
    // ends at the root, which has no relative part.
    fs::path parent = p.parent_path();
    while (!Exists(parent) && parent.has_relative_path()) parent = parent.parent_path();
    return FolderProblem(parent);
}

}  // namespace

bool CheckRunPaths(const Options& options, std::string& error) {
    // An empty path, or "-" for the report, counts as no problem.
    const std::pair<const char*, std::optional<std::string>> checks[] = {
        {"--data-dir", options.dataDir.empty() ? std::nullopt : DataFolderProblem(options.dataDir)},
        {"--report", options.reportPath.empty() || options.reportPath == "-" ? std::nullopt
                                                                             : OutputFileProblem(options.reportPath)},
        {"--screenshot", options.screenshotPath.empty() ? std::nullopt : OutputFileProblem(options.screenshotPath)},
    };
    for (const auto& [flag, problem] : checks) {
        if (problem) {
            error = std::string("rollway: ") + flag + ": " + *problem;
            return false;
        }
    }
    return true;
}

}  // namespace rollway::app
