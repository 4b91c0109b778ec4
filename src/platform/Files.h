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

// Makes a new, empty folder inside parent (the system's temporary folder when empty)
// named prefix plus a few random characters, and returns its path; nothing when it cannot
// be made. The file system's exclusive create picks the name, so processes running side
// by side never share a folder, even where process ids do not tell them apart.
std::optional<std::string> MakeUniqueFolder(const std::string& prefix, const std::string& parent = "");

// A whole-file read that tells a missing file (a first run) from one that is there but
// cannot be read (permissions, an I/O error), which must be kept rather than replaced.
struct FileRead {
    enum class Status { Read, Missing, Failed };
    Status status = Status::Missing;
    std::string text;   // the contents when Read
    std::string error;  // why not, when Failed
};
FileRead ReadFile(const std::string& path);

// Writes <path>.tmp next to the target, syncs it, renames it over the target and syncs
// the folder, so a crash leaves either the old or the new contents. Creates missing
// folders. True once the new contents are durable. On failure: a log line and false;
// the old file is untouched unless the failure came after the rename (the folder sync),
// in which case the new contents are in place but may not survive a power cut.
bool ReplaceFileAtomically(const std::string& path, std::string_view contents);
// Appends all of the contents or nothing, durably: a failed write or sync is cut back
// off the file, so a retry never doubles a line.
bool AppendToFile(const std::string& path, std::string_view contents);

// Copies of files the game could not take as they stood are never overwritten: the
// first is <path>.corrupt, later ones <path>.corrupt.1, <path>.corrupt.2, ...
// Moves an unparseable file aside to the next free copy name and returns that name;
// nothing (and a log line) if it cannot be moved.
std::optional<std::string> KeepCorruptCopy(const std::string& path);
// Writes the original contents of a file that was repaired on loading (and is about to
// be rewritten) to the next free copy name; nothing (and a log line) on failure.
std::optional<std::string> KeepCopyBeforeRepair(const std::string& path, std::string_view original);

// The saves of one event (a won level writes its analytics line, the player's record and
// the preferences) as one batch. While a SaveBatch is alive, ReplaceFileAtomically and
// AppendToFile take their contents and return true at once; when the outermost batch
// ends, a writer thread puts them on disk in the order they were made, each replace still
// atomic (temporary file, sync, rename), with one folder sync for the batch. A replace that
// fails holds back the later replaces of its batch until its own file has been saved again,
// so a file never lands without the one it was saved after (the next level without its
// reward); an append that fails is written before the next append to its file. Calls that
// write at once, and reads, first wait for the batches handed over. Failures are logged on
// the game's thread, at the next file call or FinishSaves.
class SaveBatch {
public:
    SaveBatch();
    ~SaveBatch();
    SaveBatch(const SaveBatch&) = delete;
    SaveBatch& operator=(const SaveBatch&) = delete;
};
// Waits until every batch handed to the writer is on disk or has failed, and logs what failed.
void FinishSaves();

namespace testing_hooks {
// The next file write stops after this many bytes and fails, as a full disk would.
void FailNextWriteAfter(std::size_t bytes);
void CancelWriteFailure();
}  // namespace testing_hooks

}  // namespace rollway
