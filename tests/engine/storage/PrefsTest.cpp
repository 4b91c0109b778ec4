/*
 * Changes settings through Prefs and inspects the prefs.json they leave in a temporary data
 * folder. A change is written at once, and setting the data folder again makes the next access
 * reload the file, which the tests use to imitate a restart. The remaining tests cover contents
 * that cannot be used, a file that cannot be read and a write that fails, checking what stays on
 * disk, what the running game sees and what is logged.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "engine/storage/FileFaults.h"
#include "engine/storage/PrefStore.h"
#include "engine/storage/TempDataFolder.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Prefs.h"

namespace rollway {
namespace {

class PrefsTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so settings saved by one test do not reach
    // the next.
    test::TempDataFolder folder;
};

TEST_F(PrefsTest, EveryChangeIsOnDiskAndAFreshStoreReadsItBack) {
    Prefs::SetInt("CurrentLevel", 3);
    EXPECT_EQ(folder.Read("prefs.json"), "{\n    \"CurrentLevel\": 3\n}");
    Prefs::SetInt("HapticActivity", 0);
    Prefs::SetInt("CurrentLevel", 4);  // keeps its place
    EXPECT_EQ(folder.Read("prefs.json"), "{\n    \"CurrentLevel\": 4,\n    \"HapticActivity\": 0\n}");

    // A separate store has to load from disk, so values held in memory behind Prefs cannot make
    // these checks pass.
    storage::PrefStore fresh(folder.File("prefs.json"));
    EXPECT_EQ(fresh.Get("CurrentLevel"), 4);
    EXPECT_EQ(fresh.Get("HapticActivity"), 0);
    EXPECT_EQ(fresh.ToJsonText(), folder.Read("prefs.json"));

    Prefs::DeleteKey("CurrentLevel");
    EXPECT_FALSE(storage::PrefStore(folder.File("prefs.json")).Has("CurrentLevel"));
    Prefs::DeleteAll();
    EXPECT_EQ(folder.Read("prefs.json"), "{}");
}

TEST_F(PrefsTest, TheStoreFollowsTheDataFolderAndReloadsWhenItIsSet) {
    Prefs::SetInt("CurrentLevel", 7);
    {
        // While it lives, this folder is the data folder. The 7 saved in the outer one is out of
        // sight and the fallback 1 comes back.
        test::TempDataFolder other;
        EXPECT_FALSE(Prefs::HasKey("CurrentLevel"));
        EXPECT_EQ(Prefs::GetInt("CurrentLevel", 1), 1);
    }
    SetDataFolder(folder.Path());
    EXPECT_EQ(Prefs::GetInt("CurrentLevel"), 7);

    // Edited on disk while running, seen after the folder is set again (a restart).
    ASSERT_TRUE(ReplaceFileAtomically(folder.File("prefs.json"), "{\"CurrentLevel\": 9}"));
    SetDataFolder(folder.Path());
    EXPECT_EQ(Prefs::GetInt("CurrentLevel"), 9);
}

TEST_F(PrefsTest, AnUnparseableFileIsKeptAsideAndTheStoreStartsEmpty) {
    // The first text is broken JSON; the other two are valid but their root is not an object. All
    // three are handled alike.
    const char* cases[] = {"{garbage", "[1, 2, 3]", "42"};
    const char* copies[] = {"prefs.json.corrupt", "prefs.json.corrupt.1", "prefs.json.corrupt.2"};
    for (int i = 0; i < 3; ++i) {
        const char* text = cases[i];
        ASSERT_TRUE(ReplaceFileAtomically(folder.File("prefs.json"), text));
        SetDataFolder(folder.Path());
        // Loading waits for the first access after the folder is set, so a capture opened here
        // still sees the message that HasKey causes.
        ScopedLogCapture log;
        EXPECT_FALSE(Prefs::HasKey("CurrentLevel")) << text;
        EXPECT_EQ(folder.Read(copies[i]), text);
        ASSERT_EQ(log.Lines().size(), 1u) << text;
        EXPECT_TRUE(log.Contains(folder.File("prefs.json")));

        Prefs::SetInt("CurrentLevel", 2);
        EXPECT_EQ(folder.Read("prefs.json"), "{\n    \"CurrentLevel\": 2\n}");
        EXPECT_EQ(folder.Read(copies[i]), text);  // a save does not touch the copy
    }
    // Every earlier copy is still there.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(folder.Read(copies[i]), cases[i]);
}

// Root reads anything, so the refusal is injected into the file layer rather than made
// with chmod.
TEST_F(PrefsTest, AFileThatCannotBeReadIsKeptAndNotSavedOverThisRun) {
    const std::string stored = "{\"CurrentLevel\": 7, \"HapticActivity\": 0}";
    ASSERT_TRUE(ReplaceFileAtomically(folder.File("prefs.json"), stored));
    SetDataFolder(folder.Path());
    // Step 1 is the open. The fault has to be in place before GetInt, the call that loads the
    // file.
    storage::testing_hooks::InjectFileFault(1, storage::FaultMode::FailOnce, EACCES);
    ScopedLogCapture log;
    EXPECT_EQ(Prefs::GetInt("CurrentLevel", 1), 1);  // defaults for this run
    storage::testing_hooks::ClearFileFaults();
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains(folder.File("prefs.json")));
    EXPECT_TRUE(log.Contains(std::strerror(EACCES)));

    // Neither change may reach the disk. After DeleteAll the running game reads the fallback 1 for
    // HapticActivity, though the file still holds 0.
    Prefs::SetInt("CurrentLevel", 2);
    Prefs::DeleteAll();
    EXPECT_EQ(Prefs::GetInt("HapticActivity", 1), 1);
    EXPECT_EQ(folder.Read("prefs.json"), stored);
    EXPECT_FALSE(FileExists(folder.File("prefs.json.corrupt")));

    SetDataFolder(folder.Path());  // the next start, when the file can be read again
    EXPECT_EQ(Prefs::GetInt("CurrentLevel"), 7);
}

TEST_F(PrefsTest, OnlyThirtyTwoBitIntegersAreTaken) {
    ASSERT_TRUE(ReplaceFileAtomically(folder.File("prefs.json"),
                                      R"({"Text":"x","Kept":5,"Fraction":3.5,"TooBig":3000000000,)"
                                      R"("TooSmall":-2147483649,"Flag":true,"Null":null,"List":[1],)"
                                      R"("Lowest":-2147483648,"Highest":2147483647})"));
    SetDataFolder(folder.Path());
    ScopedLogCapture log;
    EXPECT_EQ(Prefs::GetInt("Kept"), 5);
    EXPECT_EQ(Prefs::GetInt("Lowest"), -2147483648);
    EXPECT_EQ(Prefs::GetInt("Highest"), 2147483647);
    // An ignored entry behaves as if absent, with no conversion: true does not become 1 and 3.5 is
    // not rounded. TooSmall lies just one below the lowest value accepted. The log names each
    // ignored key in quotes.
    for (const char* ignored : {"Text", "Fraction", "TooBig", "TooSmall", "Flag", "Null", "List"}) {
        EXPECT_FALSE(Prefs::HasKey(ignored)) << ignored;
        EXPECT_EQ(Prefs::GetInt(ignored, -1), -1) << ignored;
        EXPECT_TRUE(log.Contains(std::string("\"") + ignored + "\"")) << ignored;
    }
    // Saving drops what was ignored, so the file as it was is kept aside first.
    const std::string original = folder.Read("prefs.json");
    Prefs::SetInt("Kept", 6);
    EXPECT_EQ(folder.Read("prefs.json.corrupt"), original);
    EXPECT_NE(folder.Read("prefs.json"), original);
}

TEST_F(PrefsTest, AFailedWriteKeepsTheOldFileAndTheNewValueForThisRun) {
    Prefs::SetInt("CurrentLevel", 3);
    const std::string before = folder.Read("prefs.json");
    // The write breaks off after 4 bytes, so a save made directly into prefs.json would leave it
    // damaged.
    testing_hooks::FailNextWriteAfter(4);
    ScopedLogCapture log;
    Prefs::SetInt("CurrentLevel", 4);
    // Memory takes the new value even though saving failed: the game continues with 4 while the
    // disk still says 3.
    EXPECT_EQ(Prefs::GetInt("CurrentLevel"), 4);
    EXPECT_EQ(folder.Read("prefs.json"), before);
    EXPECT_EQ(log.Lines().size(), 1u);
}

}  // namespace
}  // namespace rollway
