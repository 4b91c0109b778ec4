#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/scene/World.h"
#include "game/progress/GameProgressManager.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "support/TempDataFolder.h"

using namespace rollway;

namespace {

class GameProgressManagerTest : public ::testing::Test {
protected:
    testing_support::TempDataFolder folder;
    World world;
    std::string playerFile = folder.File("Saved Player Data.json");
    std::string tutorialFile = folder.File("Saved Tutorial Data.json");
    GameProgressManager& Make() { return CreateObject("progress").AddComponent<GameProgressManager>(); }
    void Write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }
};

TEST_F(GameProgressManagerTest, FirstLaunchWritesNothingUntilASave) {
    GameProgressManager& p = Make();
    EXPECT_FALSE(p.HasPlayerSave());
    EXPECT_FALSE(p.HasTutorialSave());
    world.Frame(0.01f);
    EXPECT_FALSE(FileExists(playerFile));
    EXPECT_FALSE(FileExists(tutorialFile));
    p.SavePlayerData();
    EXPECT_TRUE(p.HasPlayerSave());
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
    p.SavePlayerData();
    std::string first = *ReadWholeFile(playerFile);
    p.SavePlayerData();
    EXPECT_EQ(*ReadWholeFile(playerFile), first);
}

TEST_F(GameProgressManagerTest, MoneyMovesAsTheWalletExpects) {
    GameProgressManager& p = Make();
    p.WriteMoney(300, true);
    p.MarkMoneyAccrued();
    p.WriteMoney(500, false);
    EXPECT_EQ(p.PlayerData().CurrentMoney, 500);
    EXPECT_EQ(p.PlayerData().LastMoney, 300);
    EXPECT_FALSE(p.PlayerData().MoneyAccrued);
}

TEST_F(GameProgressManagerTest, CorruptFileIsKeptAsideAndTheGameGoesOn) {
    Write(playerFile, "{garbage");
    Write(tutorialFile, R"({"FirstDrawPassed": true})");
    ScopedLogCapture log;
    GameProgressManager& p = Make();
    EXPECT_FALSE(p.HasPlayerSave());
    EXPECT_EQ(p.PlayerData().CurrentMoney, 0);
    EXPECT_TRUE(p.TutorialData().FirstDrawPassed);
    EXPECT_TRUE(FileExists(playerFile + ".corrupt"));
    EXPECT_EQ(*ReadWholeFile(playerFile + ".corrupt"), "{garbage");
    EXPECT_TRUE(log.Contains("Saved Player Data.json"));
    EXPECT_TRUE(log.Contains("(not valid JSON at line 1, column 2: ")) << log.Joined();  // where to mend it
}

TEST_F(GameProgressManagerTest, WrongTypedMemberTakesItsDefaultOthersKept) {
    Write(playerFile, R"({"CurrentMoney": "x", "LastMoney": 5})");
    GameProgressManager& p = Make();
    EXPECT_EQ(p.PlayerData().CurrentMoney, 0);
    EXPECT_EQ(p.PlayerData().LastMoney, 5);
}

TEST_F(GameProgressManagerTest, FirstStoreWinsLaterOnesStayInert) {
    GameProgressManager& first = Make();
    GameProgressManager& second = Make();
    EXPECT_EQ(GameProgressManager::Instance.Get(), &first);
    second.SavePlayerData();
    EXPECT_FALSE(FileExists(playerFile));
}

}  // namespace
