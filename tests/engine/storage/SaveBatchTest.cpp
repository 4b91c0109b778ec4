// Saves made inside a SaveBatch reach the disk on the writer thread: after the batch, in
// the order they were made, each replace still atomic, one folder sync for the batch, and
// never a later file without the earlier one it was saved after.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "engine/storage/FileFaults.h"
#include "engine/storage/TempDataFolder.h"
#include "platform/Files.h"
#include "platform/Log.h"

namespace rollway {
namespace {

using storage::FaultMode;

class SaveBatchTest : public ::testing::Test {
protected:
    ~SaveBatchTest() override {
        FinishSaves();
        storage::testing_hooks::ClearFileFaults();
    }
    static size_t IndexOf(const std::vector<std::string>& steps, const std::string& step) {
        return static_cast<size_t>(std::find(steps.begin(), steps.end(), step) - steps.begin());
    }
    test::TempDataFolder folder;
    const std::string first = PathInData("first.json");
    const std::string second = PathInData("second.json");
    const std::string lines = PathInData("lines.jsonl");
};

TEST_F(SaveBatchTest, WritesNothingUntilTheBatchEndsThenAllInOrderWithOneFolderSync) {
    storage::testing_hooks::CountFileSteps();
    {
        SaveBatch saves;
        EXPECT_TRUE(AppendToFile(lines, "won\n"));
        EXPECT_TRUE(ReplaceFileAtomically(first, "reward"));
        EXPECT_TRUE(ReplaceFileAtomically(second, "level"));
        {
            SaveBatch nested;  // part of the outer batch
            EXPECT_TRUE(ReplaceFileAtomically(second, "level 2"));
        }
        EXPECT_TRUE(storage::testing_hooks::FileSteps().empty());
    }
    FinishSaves();
    const std::vector<std::string> steps = storage::testing_hooks::FileSteps();
    const size_t append = IndexOf(steps, "sync " + lines);
    const size_t renameFirst = IndexOf(steps, "rename " + first + ".tmp");
    const size_t renameSecond = IndexOf(steps, "rename " + second + ".tmp");
    EXPECT_LT(append, renameFirst);
    EXPECT_LT(renameFirst, renameSecond);
    EXPECT_LT(renameSecond, steps.size());
    EXPECT_EQ(std::count_if(steps.begin(), steps.end(), [](const std::string& s) { return s.rfind("sync-folder", 0) == 0; }), 1);
    EXPECT_EQ(folder.Read("lines.jsonl"), "won\n");
    EXPECT_EQ(folder.Read("first.json"), "reward");
    EXPECT_EQ(folder.Read("second.json"), "level 2");
}

TEST_F(SaveBatchTest, ReadsAndWritesAtOnceComeAfterTheBatchesHandedOver) {
    {
        SaveBatch saves;
        ReplaceFileAtomically(first, "from the batch");
    }
    EXPECT_EQ(ReadWholeFile(first), "from the batch");
    {
        SaveBatch saves;
        ReplaceFileAtomically(first, "older");
    }
    EXPECT_TRUE(ReplaceFileAtomically(first, "newer"));
    EXPECT_EQ(folder.Read("first.json"), "newer");
}

TEST_F(SaveBatchTest, AFailedReplaceHoldsTheRestOfItsBatchUntilItsFileIsSaved) {
    ASSERT_TRUE(ReplaceFileAtomically(first, "reward 0"));
    ASSERT_TRUE(ReplaceFileAtomically(second, "level 1"));
    // The first replace of the batch fails at its write (step 2: open, write).
    storage::testing_hooks::InjectFileFault(2, FaultMode::FailOnce, EIO);
    {
        ScopedLogCapture log;
        {
            SaveBatch saves;
            ReplaceFileAtomically(first, "reward 1");
            ReplaceFileAtomically(second, "level 2");
        }
        FinishSaves();
        EXPECT_TRUE(log.Contains(first)) << log.Joined();
    }
    storage::testing_hooks::ClearFileFaults();
    EXPECT_EQ(folder.Read("first.json"), "reward 0");
    EXPECT_EQ(folder.Read("second.json"), "level 1");

    // A later save of the held file waits with it, in its newest version.
    {
        SaveBatch saves;
        ReplaceFileAtomically(second, "level 2, speed 3");
    }
    EXPECT_EQ(folder.Read("second.json"), "level 1");
    // Once the file it waited for is saved, it follows.
    {
        SaveBatch saves;
        ReplaceFileAtomically(first, "reward 1");
    }
    EXPECT_EQ(folder.Read("first.json"), "reward 1");
    EXPECT_EQ(folder.Read("second.json"), "level 2, speed 3");
}

TEST_F(SaveBatchTest, LinesABatchCouldNotAppendAreWrittenOnceBeforeTheNextOnes) {
    ASSERT_TRUE(AppendToFile(lines, "one\n"));
    testing_hooks::FailNextWriteAfter(2);
    {
        ScopedLogCapture log;
        {
            SaveBatch saves;
            AppendToFile(lines, "two\n");
        }
        FinishSaves();
        EXPECT_EQ(log.Lines().size(), 1u) << log.Joined();
    }
    EXPECT_EQ(folder.Read("lines.jsonl"), "one\n");
    {
        SaveBatch saves;
        AppendToFile(lines, "three\n");
    }
    EXPECT_EQ(folder.Read("lines.jsonl"), "one\ntwo\nthree\n");
    EXPECT_TRUE(AppendToFile(lines, "four\n"));
    EXPECT_EQ(folder.Read("lines.jsonl"), "one\ntwo\nthree\nfour\n");
}

}  // namespace
}  // namespace rollway
