#include "platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/storage/DataFolderState.h"
#include "engine/storage/FileFaults.h"
#include "engine/storage/FileSteps.h"
#include "engine/storage/SaveWriter.h"
#include "platform/Log.h"

namespace rollway {
namespace {

struct FolderState {
    std::optional<std::string> chosen;  // empty: the default folder
    std::uint64_t generation = 0;
    std::uint64_t failedWrites = 0;     // since the folder was set
};

FolderState& Folder() {
    static FolderState state;
    return state;
}

// Bytes the next write may still put out before it fails (test hook).
std::optional<std::size_t>& WriteFailureAfter() {
    static std::optional<std::size_t> bytes;
    return bytes;
}

std::string DefaultDataFolder() {
    // XDG asks to ignore a relative XDG_DATA_HOME.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && xdg[0] == '/') return (std::filesystem::path(xdg) / "rollway").string();
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') {
        return (std::filesystem::path(home) / ".local" / "share" / "rollway").string();
    }
    return "rollway-data";
}

std::string ErrnoText() { return std::strerror(errno); }

bool EnsureParentFolder(const std::string& path, std::string* error) {
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (parent.empty()) return true;
    std::error_code ec;
    std::filesystem::create_directories(parent, ec);
    if (ec) {
        *error = "cannot create folder " + parent.string() + ": " + ec.message();
        return false;
    }
    return true;
}

// Each step below goes through the fault hook first, so tests can fail any one of them.
int OpenFile(const char* step, const std::string& path, int flags) {
    if (storage::StepFails(step, path)) return -1;
    return ::open(path.c_str(), flags | O_CLOEXEC, 0644);
}

bool WriteAll(int fd, const std::string& path, std::string_view data, std::string* error) {
    std::size_t limit = data.size();
    bool injected = false;
    int injectedError = 0;
    if (storage::StepFails("write", path)) {
        injectedError = errno;
        limit /= 2;
        injected = true;
    }
    if (std::optional<std::size_t>& budget = WriteFailureAfter()) {
        if (*budget < limit) {
            limit = *budget;
            injected = true;
        }
        budget.reset();
    }
    std::size_t done = 0;
    while (done < limit) {
        ssize_t n = ::write(fd, data.data() + done, limit - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            *error = ErrnoText();
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    if (injected) {
        *error = injectedError != 0 ? std::string(std::strerror(injectedError))
                                    : "write stopped after " + std::to_string(limit) + " bytes (injected failure)";
        return false;
    }
    return true;
}

bool SyncFile(int fd, const std::string& path, std::string* error) {
    if (storage::StepFails("sync", path) || ::fsync(fd) != 0) {
        *error = ErrnoText();
        return false;
    }
    return true;
}

// The descriptor is released whatever happens; false when the close reported an error.
bool CloseFile(int fd, const std::string& path, std::string* error) {
    const bool injected = storage::StepFails("close", path);
    const int injectedError = errno;
    if (::close(fd) != 0 || injected) {
        *error = std::strerror(injected ? injectedError : errno);
        return false;
    }
    return true;
}

bool RenameFile(const std::string& from, const std::string& to, std::string* error) {
    if (storage::StepFails("rename", from) || ::rename(from.c_str(), to.c_str()) != 0) {
        *error = ErrnoText();
        return false;
    }
    return true;
}

void RemoveFile(const std::string& path) {
    if (!storage::StepFails("remove", path)) ::unlink(path.c_str());
}

// Makes the rename itself durable. A file system that cannot sync a folder says so with
// one of these errors; the rename is then as durable as that system makes it.
bool FolderSyncUnsupported(int error) { return error == EINVAL || error == ENOTSUP || error == ENOSYS || error == EOPNOTSUPP; }

// The first of <path>.corrupt, <path>.corrupt.1, ... that names nothing yet.
std::optional<std::string> FreeCopyName(const std::string& path) {
    constexpr int kMostCopies = 10000;
    for (int i = 0; i < kMostCopies; ++i) {
        std::string name = path + ".corrupt" + (i == 0 ? std::string() : "." + std::to_string(i));
        struct stat info {};
        if (::lstat(name.c_str(), &info) != 0 && errno == ENOENT) return name;
    }
    return std::nullopt;
}

}  // namespace

namespace storage {
std::uint64_t DataFolderGeneration() { return Folder().generation; }
std::uint64_t FailedWrites() {
    FinishSaves();
    return Folder().failedWrites;
}

// A folder that cannot be written fails every save of the run the same way: the
// first failure is told, the rest only counted.
void ReportWriteFailure(const std::string& message) {
    FolderState& state = Folder();
    if (state.failedWrites++ == 0) Log(message + " (further failures to save are not repeated)");
}


bool SyncFolderOf(const std::string& path, std::string* error) {
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    const std::string folder = parent.empty() ? "." : parent.string();
    if (storage::StepFails("sync-folder", folder)) {
        *error = ErrnoText();
        return false;
    }
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        if (FolderSyncUnsupported(errno)) return true;
        *error = ErrnoText();
        return false;
    }
    bool ok = ::fsync(fd) == 0 || FolderSyncUnsupported(errno);
    if (!ok) *error = ErrnoText();
    ::close(fd);
    return ok;
}


bool ReplaceWithoutFolderSync(const std::string& path, std::string_view contents, std::string* error) {
    const std::string temporary = path + ".tmp";
    if (!EnsureParentFolder(path, error)) return false;
    int fd = OpenFile("open", temporary, O_WRONLY | O_CREAT | O_TRUNC);
    if (fd < 0) {
        *error = ErrnoText();
        return false;
    }
    bool ok = WriteAll(fd, temporary, contents, error) && SyncFile(fd, temporary, error);
    std::string closeError;
    ok = CloseFile(fd, temporary, &closeError) && ok;
    if (error->empty()) *error = closeError;
    ok = ok && RenameFile(temporary, path, error);
    if (!ok) RemoveFile(temporary);
    return ok;
}

bool AppendDurably(const std::string& path, std::string_view contents, std::string* error) {
    if (!EnsureParentFolder(path, error)) return false;
    // Opening a named pipe for writing waits for a reader: open without blocking and
    // append to regular files only.
    int fd = OpenFile("open", path, O_RDWR | O_CREAT | O_APPEND | O_NONBLOCK);
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0) {
        *error = ErrnoText();
        if (fd >= 0) ::close(fd);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        *error = "not a regular file";
        ::close(fd);
        return false;
    }
    // A line left half written by a killed process stays a line of its own instead of
    // swallowing the first of these.
    std::string separated;
    char last = '\n';
    if (info.st_size > 0 && ::pread(fd, &last, 1, info.st_size - 1) == 1 && last != '\n') {
        separated = "\n";
        separated += contents;
        contents = separated;
    }
    const bool ok = WriteAll(fd, path, contents, error) && SyncFile(fd, path, error);
    // Lines that are not known to be on disk are cut off again, whole or half written:
    // the caller will send them once more, and a half line would glue onto the next append.
    if (!ok && (StepFails("truncate", path) || ::ftruncate(fd, info.st_size) != 0)) {
        *error += "; could not cut the unsaved tail off (" + ErrnoText() + ")";
    }
    // Once synced, the lines are on disk whatever the close says.
    std::string closeError;
    CloseFile(fd, path, &closeError);
    return ok;
}
}  // namespace storage

void SetDataFolder(const std::string& path) {
    FinishSaves();
    FolderState& state = Folder();
    state.chosen = path.empty() ? std::nullopt : std::optional<std::string>(path);
    ++state.generation;
    state.failedWrites = 0;
}

std::string DataFolder() {
    const FolderState& state = Folder();
    return state.chosen ? *state.chosen : DefaultDataFolder();
}

std::string PathInData(std::string_view fileName) {
    return (std::filesystem::path(DataFolder()) / std::filesystem::path(fileName)).string();
}

bool FileExists(const std::string& path) {
    FinishSaves();
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::optional<std::string> NotARegularFile(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode)) return std::nullopt;
    if (S_ISDIR(info.st_mode)) return "is a folder, not a regular file";
    if (S_ISFIFO(info.st_mode)) return "is a named pipe, not a regular file";
    if (S_ISSOCK(info.st_mode)) return "is a socket, not a regular file";
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) return "is a device, not a regular file";
    return "is not a regular file";
}

std::optional<std::string> MakeUniqueFolder(const std::string& prefix, const std::string& parent) {
    std::error_code ec;
    const std::filesystem::path base = parent.empty() ? std::filesystem::temp_directory_path(ec) : std::filesystem::path(parent);
    if (ec) return std::nullopt;
    std::string pattern = (base / (prefix + "XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) return std::nullopt;
    return pattern;
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
    FileRead read = ReadFile(path);
    if (read.status != FileRead::Status::Read) return std::nullopt;
    return std::move(read.text);
}

FileRead ReadFile(const std::string& path) {
    FinishSaves();  // a read sees every save made before it
    FileRead result;
    // Opening a named pipe for reading waits for a writer: look at the kind first, and
    // open without blocking in case it changes in between.
    if (std::optional<std::string> why = NotARegularFile(path)) {
        result.status = FileRead::Status::Failed;
        result.error = "it " + *why;
        return result;
    }
    int fd = OpenFile("open", path, O_RDONLY | O_NONBLOCK);
    if (fd < 0) {
        result.status = errno == ENOENT ? FileRead::Status::Missing : FileRead::Status::Failed;
        if (result.status == FileRead::Status::Failed) result.error = ErrnoText();
        return result;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        result.status = FileRead::Status::Failed;
        result.error = S_ISDIR(info.st_mode) ? "it is a folder" : "it is not a regular file";
        ::close(fd);
        return result;
    }
    std::string text;
    text.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[16384];
    bool failed = storage::StepFails("read", path);
    while (!failed) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            failed = true;
            break;
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
    if (failed) {
        result.status = FileRead::Status::Failed;
        result.error = ErrnoText();
        ::close(fd);
        return result;
    }
    ::close(fd);
    result.status = FileRead::Status::Read;
    result.text = std::move(text);
    return result;
}

bool ReplaceFileAtomically(const std::string& path, std::string_view contents) {
    if (storage::SaveBatchOpen()) {
        storage::AddToSaveBatch({storage::SaveItem::Kind::Replace, path, std::string(contents)});
        return true;
    }
    return storage::WriteNow({storage::SaveItem::Kind::Replace, path, std::string(contents)});
}

bool AppendToFile(const std::string& path, std::string_view contents) {
    if (storage::SaveBatchOpen()) {
        storage::AddToSaveBatch({storage::SaveItem::Kind::Append, path, std::string(contents)});
        return true;
    }
    FinishSaves();
    // Lines a batch could not put on disk go first.
    const std::string unsent = storage::TakeUnsentAppend(path);
    std::string error;
    const bool ok = unsent.empty() ? storage::AppendDurably(path, contents, &error)
                                   : storage::AppendDurably(path, unsent + std::string(contents), &error);
    if (!ok) {
        storage::GiveBackUnsentAppend(path, unsent);
        storage::ReportWriteFailure("Could not append to " + path + ": " + error);
        return false;
    }
    storage::DataFolderChanged();
    return true;
}

std::optional<std::string> KeepCorruptCopy(const std::string& path) {
    FinishSaves();
    std::optional<std::string> target = FreeCopyName(path);
    std::string error = "no free copy name";
    if (!target || !RenameFile(path, *target, &error)) {
        Log("Could not move " + path + " aside: " + error);
        return std::nullopt;
    }
    return target;
}

std::optional<std::string> KeepCopyBeforeRepair(const std::string& path, std::string_view original) {
    std::optional<std::string> target = FreeCopyName(path);
    if (!target) {
        Log("Could not keep a copy of " + path + ": no free copy name");
        return std::nullopt;
    }
    if (!ReplaceFileAtomically(*target, original)) return std::nullopt;
    return target;
}

namespace testing_hooks {
void FailNextWriteAfter(std::size_t bytes) { WriteFailureAfter() = bytes; }
void CancelWriteFailure() {
    FinishSaves();
    WriteFailureAfter().reset();
    storage::testing_hooks::ClearFileFaults();
}
}  // namespace testing_hooks

}  // namespace rollway
