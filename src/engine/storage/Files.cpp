#include "platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/storage/DataFolderState.h"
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

bool WriteAll(int fd, std::string_view data, std::string* error) {
    std::size_t limit = data.size();
    bool injected = false;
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
        *error = "write stopped after " + std::to_string(limit) + " bytes (injected failure)";
        return false;
    }
    return true;
}

bool SyncAndClose(int fd, bool ok, std::string* error) {
    if (ok && ::fsync(fd) != 0) {
        *error = ErrnoText();
        ok = false;
    }
    if (::close(fd) != 0 && ok) {
        *error = ErrnoText();
        ok = false;
    }
    return ok;
}

// Makes the rename itself durable; a failure here loses nothing that was there before.
void SyncFolderOf(const std::string& path) {
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    int fd = ::open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// A folder that cannot be written fails every save of the run the same way: the
// first failure is told, the rest only counted.
void ReportWriteFailure(const std::string& message) {
    FolderState& state = Folder();
    if (state.failedWrites++ == 0) Log(message + " (further failures to save are not repeated)");
}

}  // namespace

namespace storage {
std::uint64_t DataFolderGeneration() { return Folder().generation; }
std::uint64_t FailedWrites() { return Folder().failedWrites; }
}  // namespace storage

void SetDataFolder(const std::string& path) {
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

std::optional<std::string> ReadWholeFile(const std::string& path) {
    // Opening a named pipe for reading waits for a writer: look at the kind first, and
    // open without blocking in case it changes in between.
    if (NotARegularFile(path)) return std::nullopt;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    std::string text;
    text.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[16384];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return std::nullopt;
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return text;
}

bool ReplaceFileAtomically(const std::string& path, std::string_view contents) {
    std::string error;
    const std::string temporary = path + ".tmp";
    bool ok = EnsureParentFolder(path, &error);
    if (ok) {
        int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) {
            error = ErrnoText();
            ok = false;
        } else {
            ok = SyncAndClose(fd, WriteAll(fd, contents, &error), &error);
            if (ok && ::rename(temporary.c_str(), path.c_str()) != 0) {
                error = ErrnoText();
                ok = false;
            }
            if (!ok) ::unlink(temporary.c_str());
        }
    }
    if (!ok) {
        ReportWriteFailure("Could not save " + path + ": " + error);
        return false;
    }
    SyncFolderOf(path);
    return true;
}

bool AppendToFile(const std::string& path, std::string_view contents) {
    std::string error;
    bool ok = EnsureParentFolder(path, &error);
    if (ok) {
        // Opening a named pipe for writing waits for a reader: open without blocking and
        // append to regular files only.
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK, 0644);
        struct stat info {};
        if (fd < 0 || ::fstat(fd, &info) != 0) {
            error = ErrnoText();
            if (fd >= 0) ::close(fd);
            ok = false;
        } else if (!S_ISREG(info.st_mode)) {
            error = "not a regular file";
            ::close(fd);
            ok = false;
        } else {
            bool written = WriteAll(fd, contents, &error);
            // A half-written tail would glue onto the next append: cut it off.
            if (!written && ::ftruncate(fd, info.st_size) != 0) error += "; the partial tail remains";
            ok = SyncAndClose(fd, written, &error);
        }
    }
    if (!ok) {
        ReportWriteFailure("Could not append to " + path + ": " + error);
        return false;
    }
    return true;
}

std::optional<std::string> KeepCorruptCopy(const std::string& path) {
    std::string target = path + ".corrupt";
    if (::rename(path.c_str(), target.c_str()) != 0) {
        Log("Could not move " + path + " aside: " + ErrnoText());
        return std::nullopt;
    }
    return target;
}

namespace testing_hooks {
void FailNextWriteAfter(std::size_t bytes) { WriteFailureAfter() = bytes; }
void CancelWriteFailure() { WriteFailureAfter().reset(); }
}  // namespace testing_hooks

}  // namespace rollway
