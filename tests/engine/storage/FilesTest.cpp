#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <vector>

#include "engine/storage/FileFaults.h"
#include "engine/storage/TempDataFolder.h"
#include "platform/Files.h"
#include "platform/Log.h"

namespace rollway {
namespace {

class FilesTest : public ::testing::Test {
protected:
    test::TempDataFolder folder;
};

TEST_F(FilesTest, ReplaceCreatesMissingFoldersAndLeavesNoTemporary) {
    const std::string path = folder.File("nested/deeper/Saved Player Data.json");
    ASSERT_TRUE(ReplaceFileAtomically(path, "{\n    \"CurrentMoney\": 200\n}"));
    EXPECT_EQ(ReadWholeFile(path), "{\n    \"CurrentMoney\": 200\n}");
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

    ASSERT_TRUE(ReplaceFileAtomically(path, "short"));
    EXPECT_EQ(ReadWholeFile(path), "short");  // replaced, not overwritten in place
}

TEST_F(FilesTest, WriteFailingHalfwayKeepsTheOldFileByteIdentical) {
    const std::string path = PathInData("Saved Player Data.json");
    const std::string oldBytes = "{\n    \"CurrentMoney\": 200,\n    \"LastMoney\": 0\n}";
    ASSERT_TRUE(ReplaceFileAtomically(path, oldBytes));

    const std::string newBytes = "{\n    \"CurrentMoney\": 999999,\n    \"LastMoney\": 12345\n}";
    testing_hooks::FailNextWriteAfter(newBytes.size() / 2);
    ScopedLogCapture log;
    EXPECT_FALSE(ReplaceFileAtomically(path, newBytes));

    EXPECT_EQ(ReadWholeFile(path), oldBytes);
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains(path));

    // The failure was for one write only.
    EXPECT_TRUE(ReplaceFileAtomically(path, newBytes));
    EXPECT_EQ(ReadWholeFile(path), newBytes);
}

TEST_F(FilesTest, FailedAppendIsCutBackSoEarlierLinesSurviveIntact) {
    const std::string path = PathInData("lines.jsonl");
    ASSERT_TRUE(AppendToFile(path, "one\n"));
    testing_hooks::FailNextWriteAfter(3);
    ScopedLogCapture log;
    EXPECT_FALSE(AppendToFile(path, "two\nthree\n"));
    EXPECT_EQ(ReadWholeFile(path), "one\n");
    ASSERT_TRUE(AppendToFile(path, "four\n"));
    EXPECT_EQ(ReadWholeFile(path), "one\nfour\n");
}

TEST_F(FilesTest, CopiesAsideAreNumberedAndNeverReplaceAnOlderOne) {
    const std::string path = PathInData("Saved Tutorial Data.json");
    for (const char* text : {"{first", "{second", "{third"}) {
        ASSERT_TRUE(ReplaceFileAtomically(path, text));
        EXPECT_TRUE(KeepCorruptCopy(path).has_value());
        EXPECT_FALSE(FileExists(path));
    }
    EXPECT_EQ(ReadWholeFile(path + ".corrupt"), "{first");
    EXPECT_EQ(ReadWholeFile(path + ".corrupt.1"), "{second");
    EXPECT_EQ(ReadWholeFile(path + ".corrupt.2"), "{third");

    // A repaired file is copied, not moved: it stays until its next save.
    ASSERT_TRUE(ReplaceFileAtomically(path, R"({"FirstDrawPassed": "yes"})"));
    EXPECT_EQ(KeepCopyBeforeRepair(path, R"({"FirstDrawPassed": "yes"})"), path + ".corrupt.3");
    EXPECT_EQ(ReadWholeFile(path + ".corrupt.3"), R"({"FirstDrawPassed": "yes"})");
    EXPECT_TRUE(FileExists(path));

    ScopedLogCapture log;
    ASSERT_TRUE(KeepCorruptCopy(path).has_value());
    EXPECT_EQ(KeepCorruptCopy(path), std::nullopt);  // nothing left to move
    EXPECT_TRUE(log.Contains(path));
}

TEST_F(FilesTest, AFileThatCannotBeReadIsNotAMissingOne) {
    const std::string path = PathInData("prefs.json");
    EXPECT_EQ(ReadFile(path).status, FileRead::Status::Missing);
    ASSERT_TRUE(ReplaceFileAtomically(path, "{}"));
    EXPECT_EQ(ReadFile(path).status, FileRead::Status::Read);
    // Root can read anything, so the refusal is injected rather than made with chmod.
    for (std::size_t step : {1u, 2u}) {  // the open, then the read
        storage::testing_hooks::InjectFileFault(step, storage::FaultMode::FailOnce, step == 1 ? EACCES : EIO);
        const FileRead read = ReadFile(path);
        EXPECT_EQ(read.status, FileRead::Status::Failed) << step;
        EXPECT_EQ(read.error, std::strerror(step == 1 ? EACCES : EIO)) << step;
        storage::testing_hooks::ClearFileFaults();
    }
    EXPECT_EQ(ReadFile(folder.Path()).status, FileRead::Status::Failed);  // a folder is no file
}

// A save struck at each of its steps, by an error (the game goes on) or by a kill (every
// later step fails too, cleanup included): the file always reads as the old or the new
// contents, and the old ones whenever the save reported failure before its rename.
TEST_F(FilesTest, AReplaceStruckAtAnyStepLeavesTheOldOrTheNewFile) {
    const std::string path = PathInData("Saved Player Data.json");
    const std::string oldBytes = "{\n    \"CurrentMoney\": 200\n}";
    const std::string newBytes = "{\n    \"CurrentMoney\": 250\n}";
    ASSERT_TRUE(ReplaceFileAtomically(path, oldBytes));
    storage::testing_hooks::CountFileSteps();
    ASSERT_TRUE(ReplaceFileAtomically(path, oldBytes));
    const std::vector<std::string> steps = storage::testing_hooks::FileSteps();
    ASSERT_GE(steps.size(), 6u);  // open, write, sync, close, rename, folder sync

    for (storage::FaultMode mode : {storage::FaultMode::FailOnce, storage::FaultMode::StopFromThere}) {
        for (std::size_t n = 1; n <= steps.size(); ++n) {
            const std::string where = steps[n - 1] + (mode == storage::FaultMode::FailOnce ? " fails" : " is killed");
            ASSERT_TRUE(ReplaceFileAtomically(path, oldBytes));
            SetDataFolder(folder.Path());  // each case is the folder's first failure, which is told
            storage::testing_hooks::InjectFileFault(n, mode, ENOSPC);
            ScopedLogCapture log;
            const bool saved = ReplaceFileAtomically(path, newBytes);
            storage::testing_hooks::ClearFileFaults();
            const std::optional<std::string> now = ReadWholeFile(path);
            EXPECT_FALSE(saved) << where;
            EXPECT_EQ(log.Lines().size(), 1u) << where;
            EXPECT_TRUE(now == oldBytes || now == newBytes) << where << ": " << now.value_or("<missing>");
            if (steps[n - 1].rfind("sync-folder", 0) != 0) EXPECT_EQ(now, oldBytes) << where;
            if (mode == storage::FaultMode::FailOnce) EXPECT_FALSE(FileExists(path + ".tmp")) << where;
        }
    }
}

// An append struck at any step either lands whole or leaves the file as it was, so sending
// the same lines again after a failure never doubles them.
TEST_F(FilesTest, AnAppendStruckAtAnyStepLeavesNothingToDoubleOnARetry) {
    const std::string path = PathInData("lines.jsonl");
    ASSERT_TRUE(AppendToFile(path, "one\n"));
    storage::testing_hooks::CountFileSteps();
    ASSERT_TRUE(AppendToFile(path, ""));
    const std::vector<std::string> steps = storage::testing_hooks::FileSteps();
    ASSERT_GE(steps.size(), 4u);  // open, write, sync, close

    std::string expected = "one\n";
    for (std::size_t n = 1; n <= steps.size(); ++n) {
        storage::testing_hooks::InjectFileFault(n, storage::FaultMode::FailOnce, EIO);
        ScopedLogCapture log;
        const bool appended = AppendToFile(path, "two\n");
        storage::testing_hooks::ClearFileFaults();
        if (!appended) {
            EXPECT_EQ(ReadWholeFile(path), expected) << steps[n - 1];
            ASSERT_TRUE(AppendToFile(path, "two\n"));  // the retry
        }
        expected += "two\n";
        EXPECT_EQ(ReadWholeFile(path), expected) << steps[n - 1];
    }
}

TEST_F(FilesTest, AHalfLineLeftByAKilledAppendDoesNotSwallowTheNextOne) {
    const std::string path = PathInData("lines.jsonl");
    ASSERT_TRUE(AppendToFile(path, "one\n"));
    storage::testing_hooks::InjectFileFault(2, storage::FaultMode::StopFromThere, EIO);  // killed in the write
    ScopedLogCapture log;
    EXPECT_FALSE(AppendToFile(path, "twotwo\n"));
    storage::testing_hooks::ClearFileFaults();
    EXPECT_EQ(ReadWholeFile(path), "one\ntwo");
    ASSERT_TRUE(AppendToFile(path, "three\n"));
    EXPECT_EQ(ReadWholeFile(path), "one\ntwo\nthree\n");
}

// A named pipe would block the open until the other end came: neither reading nor
// appending waits, and the path's kind is told.
TEST_F(FilesTest, NamedPipesAreNeitherReadNorAppendedTo) {
    const std::string pipe = PathInData("prefs.json");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_EQ(ReadWholeFile(pipe), std::nullopt);
    EXPECT_EQ(NotARegularFile(pipe), "is a named pipe, not a regular file");
    ScopedLogCapture log;
    EXPECT_FALSE(AppendToFile(pipe, "line\n"));
    EXPECT_TRUE(log.Contains(pipe));
    EXPECT_EQ(NotARegularFile(folder.Path()), "is a folder, not a regular file");
    EXPECT_EQ(NotARegularFile(PathInData("absent.json")), std::nullopt);
    ASSERT_TRUE(ReplaceFileAtomically(PathInData("plain.json"), "{}"));
    EXPECT_EQ(NotARegularFile(PathInData("plain.json")), std::nullopt);
}

TEST_F(FilesTest, MissingFilesAndFoldersReadAsNothing) {
    EXPECT_FALSE(FileExists(PathInData("absent.json")));
    EXPECT_EQ(ReadWholeFile(PathInData("absent.json")), std::nullopt);
    EXPECT_FALSE(FileExists(folder.Path()));
    EXPECT_EQ(ReadWholeFile(folder.Path()), std::nullopt);
    ASSERT_TRUE(ReplaceFileAtomically(PathInData("empty.json"), ""));
    EXPECT_TRUE(FileExists(PathInData("empty.json")));
    EXPECT_EQ(ReadWholeFile(PathInData("empty.json")), "");
}

// Sets or clears an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) ::setenv(name, value, 1); else ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_) ::setenv(name_, old_->c_str(), 1); else ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DataFolderTest, DefaultFollowsXdgThenHome) {
    struct Case { const char* xdg; const char* home; const char* expected; };
    const Case cases[] = {
        {"/xdg/data", "/home/ana", "/xdg/data/rollway"},
        {"relative/data", "/home/ana", "/home/ana/.local/share/rollway"},  // XDG ignores relative paths
        {"", "/home/ana", "/home/ana/.local/share/rollway"},
        {nullptr, "/home/ana", "/home/ana/.local/share/rollway"},
    };
    for (const Case& c : cases) {
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        SetDataFolder("");
        EXPECT_EQ(DataFolder(), c.expected) << "XDG_DATA_HOME=" << (c.xdg ? c.xdg : "(unset)");
    }
    SetDataFolder("/chosen/by/flag/");
    EXPECT_EQ(PathInData("prefs.json"), "/chosen/by/flag/prefs.json");
    SetDataFolder("");
}

}  // namespace
}  // namespace rollway
