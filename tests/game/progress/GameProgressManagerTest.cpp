/*
 * Checks how saved player and tutorial data are loaded, repaired and written back, using real
 * files in a temporary folder. The manager loads as it is created and writes when a save is asked
 * for, so a test puts its file in place first and then calls Make. A file that can't be used as it
 * stands is either copied aside before it is replaced or, if it couldn't be read, left alone. The
 * manager is reached through a static Instance, and just one at a time is in charge of the files.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/scene/World.h"
#include "engine/storage/FileFaults.h"
#include "game/progress/GameProgressManager.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "support/TempDataFolder.h"

using namespace rollway;

namespace {

class GameProgressManagerTest : public ::testing::Test {
protected:
    // Declared before the world, so it is destroyed after it and the folder still exists while the
    // components are torn down.
    testing_support::TempDataFolder folder;
    World world;
    std::string playerFile = folder.File("Saved Player Data.json");
    std::string tutorialFile = folder.File("Saved Tutorial Data.json");
    GameProgressManager& Make() { return CreateObject("progress").AddComponent<GameProgressManager>(); }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next line runs.
    void Write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }
};

TEST_F(GameProgressManagerTest, FirstLaunchWritesNothingUntilASave) {
    GameProgressManager& p = Make();
    EXPECT_FALSE(p.HasPlayerSave());
    EXPECT_FALSE(p.HasTutorialSave());
    // A frame passes to show that running alone doesn't create files either.
    world.Frame(0.01f);
    EXPECT_FALSE(FileExists(playerFile));
    EXPECT_FALSE(FileExists(tutorialFile));
    p.SavePlayerData();
    EXPECT_TRUE(p.HasPlayerSave());
    // The exact text fixes the member order, the indent of four spaces and the missing final
    // newline. Saving player data leaves the tutorial file uncreated.
    EXPECT_EQ(*ReadWholeFile(playerFile),
              "{\n    \"CurrentMoney\": 0,\n    \"LastMoney\": 0,\n    \"MoneyAccrued\": false,\n"
              "    \"HitPointsGradeLevel\": 0,\n    \"DrawPointsGradeLevel\": 0,\n    \"TowerDamageGradeLevel\": 0\n}");
    EXPECT_FALSE(FileExists(tutorialFile));
}

TEST_F(GameProgressManagerTest, PartialFileReadsTheRestAsDefaultsAndSavingTwiceIsIdentical) {
    Write(playerFile, R"({"CurrentMoney": 450})");
    GameProgressManager& p = Make();
    EXPECT_TRUE(p.HasPlayerSave());
    EXPECT_EQ(p.PlayerData().CurrentMoney, 450);
    EXPECT_EQ(p.PlayerData().LastMoney, 0);
    EXPECT_FALSE(p.PlayerData().MoneyAccrued);
    // The first save fills in the members that the short file lacked, so it is the second one that
    // must not change anything.
    p.SavePlayerData();
    std::string first = *ReadWholeFile(playerFile);
    p.SavePlayerData();
    EXPECT_EQ(*ReadWholeFile(playerFile), first);
}

TEST_F(GameProgressManagerTest, MoneyMovesAsTheWalletExpects) {
    GameProgressManager& p = Make();
    p.WriteMoney(300, true);
    p.MarkMoneyAccrued();
    // After this write the earlier 300 is found in LastMoney, and the mark set by MarkMoneyAccrued
    // is gone.
    p.WriteMoney(500, false);
    EXPECT_EQ(p.PlayerData().CurrentMoney, 500);
    EXPECT_EQ(p.PlayerData().LastMoney, 300);
    EXPECT_FALSE(p.PlayerData().MoneyAccrued);
}

TEST_F(GameProgressManagerTest, CorruptFileIsKeptAsideAndTheGameGoesOn) {
    Write(playerFile, "{garbage");
    // A valid second file shows that damage to one record doesn't cost the player the other.
    Write(tutorialFile, R"({"FirstDrawPassed": true})");
    ScopedLogCapture log;
    GameProgressManager& p = Make();
    EXPECT_FALSE(p.HasPlayerSave());
    EXPECT_EQ(p.PlayerData().CurrentMoney, 0);
    EXPECT_TRUE(p.TutorialData().FirstDrawPassed);
    EXPECT_TRUE(FileExists(playerFile + ".corrupt"));
    EXPECT_EQ(*ReadWholeFile(playerFile + ".corrupt"), "{garbage");
    EXPECT_TRUE(log.Contains("Saved Player Data.json"));
    // The opening brace is column 1, so the first character that can't be JSON stands in column 2.
    EXPECT_TRUE(log.Contains("(not valid JSON at line 1, column 2: ")) << log.Joined();  // where to mend it
}

TEST_F(GameProgressManagerTest, WrongTypedMemberTakesItsDefaultOthersKept) {
    Write(playerFile, R"({"CurrentMoney": "x", "LastMoney": 5})");
    GameProgressManager& p = Make();
    EXPECT_EQ(p.PlayerData().CurrentMoney, 0);
    // A string where a number belongs costs that member alone; the 5 beside it is kept.
    EXPECT_EQ(p.PlayerData().LastMoney, 5);
}

// Whatever the loading had to repair is rewritten at the next save: the file as it was is
// kept aside first, and every such copy is kept.
TEST_F(GameProgressManagerTest, ARepairedFileIsCopiedAsideBeforeItIsSavedOver) {
    // Each of these loads as money 0.
    const char* moneys[] = {R"("250")", "250.7", "2147483648", "-5", "true"};
    // The five values are a string, a fraction, a number one above the largest 32-bit int, a
    // negative number and a boolean. The LastMoney of 40 written beside them must survive in each
    // round.
    std::vector<std::string> originals;
    for (const char* money : moneys) {
        const std::string text = std::string(R"({"CurrentMoney": )") + money + R"(, "LastMoney": 40})";
        Write(playerFile, text);
        originals.push_back(text);
        ScopedLogCapture log;
        GameProgressManager& p = Make();
        EXPECT_TRUE(p.HasPlayerSave()) << money;
        EXPECT_EQ(p.PlayerData().CurrentMoney, 0) << money;
        EXPECT_EQ(p.PlayerData().LastMoney, 40) << money;
        EXPECT_TRUE(log.Contains("CurrentMoney")) << money;
        EXPECT_TRUE(p.SavePlayerData());
        EXPECT_NE(*ReadWholeFile(playerFile), text);
        // The old manager has to be gone before the next round, since a second one beside it would
        // stay inert and never load the new file.
        Destroy(p.Object());  // the next start
        world.Frame(0.01f);
    }
    // The first copy takes the plain .corrupt name and later ones a number, so the five rounds end
    // with .corrupt and .corrupt.1 to .corrupt.4. No copy replaces an earlier one.
    EXPECT_EQ(ReadWholeFile(playerFile + ".corrupt"), originals[0]);
    for (std::size_t i = 1; i < originals.size(); ++i)
        EXPECT_EQ(ReadWholeFile(playerFile + ".corrupt." + std::to_string(i)), originals[i]) << i;
}

TEST_F(GameProgressManagerTest, NegativeMoneyIsTakenAsZero) {
    Write(playerFile, R"({"CurrentMoney": -300, "LastMoney": -1, "HitPointsGradeLevel": 2})");
    GameProgressManager& p = Make();
    EXPECT_EQ(p.PlayerData().CurrentMoney, 0);
    EXPECT_EQ(p.PlayerData().LastMoney, 0);
    EXPECT_EQ(p.PlayerData().HitPointsGradeLevel, 2);
    EXPECT_TRUE(p.SavePlayerData());
    // The copy holds the negative amounts as they were, although the loaded record shows zeros.
    EXPECT_EQ(*ReadWholeFile(playerFile + ".corrupt"), R"({"CurrentMoney": -300, "LastMoney": -1, "HitPointsGradeLevel": 2})");
}

TEST_F(GameProgressManagerTest, AFileThatCannotBeReadIsKeptAndNeverSavedOver) {
    const std::string stored = R"({"CurrentMoney": 9000})";
    Write(playerFile, stored);
    // Root reads anything, so the refusal is injected: the player file is read first.
    storage::testing_hooks::InjectFileFault(1, storage::FaultMode::FailOnce, EACCES);
    ScopedLogCapture log;
    GameProgressManager& p = Make();
    // The fault is needed just while the manager loads. Clearing it lets the checks below read the
    // real file.
    storage::testing_hooks::ClearFileFaults();
    EXPECT_FALSE(p.HasPlayerSave());
    EXPECT_EQ(p.PlayerData().CurrentMoney, 0);
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("Saved Player Data.json"));

    p.WriteMoney(250, false);
    // The stored 9000 was never seen, so writing 250 over it would destroy it. The save is
    // refused, and no .corrupt copy appears because the file itself isn't known to be damaged.
    EXPECT_FALSE(p.SavePlayerData());
    EXPECT_FALSE(p.PlayerDataOnDisk());
    EXPECT_TRUE(p.HasPlayerSave());  // the record in memory serves the rest of the run
    EXPECT_EQ(*ReadWholeFile(playerFile), stored);
    EXPECT_FALSE(FileExists(playerFile + ".corrupt"));
}

TEST_F(GameProgressManagerTest, AFailedSaveKeepsTheOldFileAndSaysSo) {
    Write(playerFile, R"({"CurrentMoney": 100})");
    GameProgressManager& p = Make();
    p.WriteMoney(150, false);
    // Breaks off the next write after five bytes. The old file must still be whole afterwards, so
    // a partial write may not land in it.
    testing_hooks::FailNextWriteAfter(5);
    ScopedLogCapture log;
    EXPECT_FALSE(p.SavePlayerData());
    EXPECT_FALSE(p.PlayerDataOnDisk());
    EXPECT_EQ(*ReadWholeFile(playerFile), R"({"CurrentMoney": 100})");
    // The fault applied to one write, so the same save now succeeds and PlayerDataOnDisk turns
    // true again.
    EXPECT_TRUE(p.SavePlayerData());
    EXPECT_TRUE(p.PlayerDataOnDisk());
}

TEST_F(GameProgressManagerTest, FirstStoreWinsLaterOnesStayInert) {
    GameProgressManager& first = Make();
    GameProgressManager& second = Make();
    EXPECT_EQ(GameProgressManager::Instance.Get(), &first);
    // The second manager isn't the Instance, so its save leaves no file behind. Otherwise two
    // records could overwrite each other.
    second.SavePlayerData();
    EXPECT_FALSE(FileExists(playerFile));
}

}  // namespace
