#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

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

TEST_F(FilesTest, CorruptCopyMovesTheFileAsideAndReplacesAnOlderCopy) {
    const std::string path = PathInData("Saved Tutorial Data.json");
    ASSERT_TRUE(ReplaceFileAtomically(path, "{first"));
    ASSERT_TRUE(ReplaceFileAtomically(path + ".corrupt", "{older"));

    EXPECT_EQ(KeepCorruptCopy(path), path + ".corrupt");
    EXPECT_FALSE(FileExists(path));
    EXPECT_EQ(ReadWholeFile(path + ".corrupt"), "{first");

    ScopedLogCapture log;
    EXPECT_EQ(KeepCorruptCopy(path), std::nullopt);  // nothing left to move
    EXPECT_TRUE(log.Contains(path));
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
