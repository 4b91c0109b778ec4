#pragma once
// The persistent data folder and whole-file access. Paths are plain strings; the
// game builds them with PathInData from constant file names.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace rollway {

// An empty path brings back the default: $XDG_DATA_HOME/rollway, else
// $HOME/.local/share/rollway. The folder is created on the first write.
void SetDataFolder(const std::string& path);
std::string DataFolder();
std::string PathInData(std::string_view fileName);

// True for an existing regular file.
bool FileExists(const std::string& path);
// Nothing when the file is missing or cannot be read. Never waits: a named pipe or a
// device is not read.
std::optional<std::string> ReadWholeFile(const std::string& path);
// Why something at path is not a file to read ("is a named pipe, not a regular file");
// nothing for a regular file or when nothing is there.
std::optional<std::string> NotARegularFile(const std::string& path);

// Writes <path>.tmp next to the target, syncs it and renames it over the target, so
// a crash leaves either the old or the new contents. Creates missing folders. On
// failure: a log line, the old file untouched, false.
bool ReplaceFileAtomically(const std::string& path, std::string_view contents);
// Appends all of the contents or nothing: a failed write is cut back off the file.
bool AppendToFile(const std::string& path, std::string_view contents);

// Moves a file that cannot be parsed aside to <path>.corrupt (replacing an older
// one) and returns the new path; nothing (and a log line) if it cannot be moved.
std::optional<std::string> KeepCorruptCopy(const std::string& path);

namespace testing_hooks {
// The next file write stops after this many bytes and fails, as a full disk would.
void FailNextWriteAfter(std::size_t bytes);
void CancelWriteFailure();
}  // namespace testing_hooks

}  // namespace rollway
