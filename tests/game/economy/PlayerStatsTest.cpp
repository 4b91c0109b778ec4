/*
 * Checks what the player's money and hit points do when a level is won, lost or attacked. Tests
 * build the managers in a world, call Start on the stats by hand and raise events on
 * GameStatesManager, which the stats have subscribed to. The reward depends on the level number
 * LevelManager takes from the preferences, so PlayLevel comes before the event. Changed money is
 * written to a record in a temporary data folder, which the tests read back.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "engine/scene/World.h"
#include "game/core/GameStatesManager.h"
#include "game/core/LevelManager.h"
#include "game/economy/PlayerHitPoints.h"
#include "game/economy/PlayerMoney.h"
#include "game/progress/GameProgressManager.h"
#include "game/units/UnitSpawner.h"
#include "game/units/UnitsManager.h"
#include "platform/Files.h"
#include "platform/JsonRecord.h"
#include "platform/Prefs.h"
#include "support/TempDataFolder.h"

using namespace rollway;

namespace {

// No frame is ever run here: the level manager would load a scene on its start.
class PlayerStatsTest : public ::testing::Test {
protected:
    // Members are built in this order and destroyed in reverse: the objects need the world, and
    // the folder outlives everything that may write to it.
    testing_support::TempDataFolder folder;
    World world;
    SceneObject& managers = CreateObject("managers");
    GameStatesManager& hub = managers.AddComponent<GameStatesManager>();
    GameProgressManager& progress = managers.AddComponent<GameProgressManager>();
    UnitsManager& units = managers.AddComponent<UnitsManager>();

    // The level manager reads the stored level number.
    void PlayLevel(int level) {
        // The number is stored before the component exists, so that the manager finds it when it
        // reads it.
        Prefs::SetInt(LevelManager::SAVE_LEVEL_KEY, level);
        CreateObject("levels").AddComponent<LevelManager>();
    }
    PlayerMoney& MakeMoney() {
        PlayerMoney& money = CreateObject("money").AddComponent<PlayerMoney>();
        // Entry 0 is the start money, 200; the entries after it are the rewards for levels 1, 2
        // and 3.
        money._rewardGrades = Asset<MoneyRewardGrades>(std::make_shared<const MoneyRewardGrades>(MoneyRewardGrades{{200, 50, 60, 70}}));
        // Start runs by hand because no frame does it. It also subscribes the money to victory and
        // defeat, so the place of this call among other subscriptions matters.
        money.Start();
        return money;
    }
    JsonPlayerData SavedRecord() {
        JsonPlayerData record;
        // A missing or unreadable record fails the test but still returns a default one, because a
        // function with a return value cannot use ASSERT.
        auto text = ReadWholeFile(folder.File("Saved Player Data.json"));
        EXPECT_TRUE(text.has_value()) << "the record was not saved";
        if (text) {
            EXPECT_TRUE(FromJsonText(*text, record));
        }
        return record;
    }
};

TEST_F(PlayerStatsTest, NewPlayerStartsWithTheFirstEntry) {
    PlayLevel(1);
    EXPECT_EQ(MakeMoney().GetStartValue(), 200);
}

struct VictoryCase {
    int level;
    int reward;
};
class VictoryRewardTest : public PlayerStatsTest, public ::testing::WithParamInterface<VictoryCase> {};

TEST_P(VictoryRewardTest, PaysTheLevelsEntryAndSavesItUnshown) {
    PlayLevel(GetParam().level);
    PlayerMoney& money = MakeMoney();
    money.InitValue(240);
    // The store gets the same 240, marked as already shown. After the victory LastMoney must still
    // be 240 and the mark must be off, so that a wallet can count up from 240 to the new amount.
    progress.WriteMoney(240, true);
    hub.CallVictory();
    EXPECT_EQ(money.Value(), 240 + GetParam().reward);
    const JsonPlayerData saved = SavedRecord();
    EXPECT_EQ(saved.CurrentMoney, 240 + GetParam().reward);
    EXPECT_EQ(saved.LastMoney, 240);
    EXPECT_FALSE(saved.MoneyAccrued);
}
// Level 1 is entry 1; levels past the table use its last entry.
INSTANTIATE_TEST_SUITE_P(Levels, VictoryRewardTest,
                         ::testing::Values(VictoryCase{1, 50}, VictoryCase{2, 60}, VictoryCase{3, 70}, VictoryCase{9, 70}));

struct DefeatCase {
    int killed;
    int origin;
    int reward;
};
class DefeatRewardTest : public PlayerStatsTest, public ::testing::WithParamInterface<DefeatCase> {};

TEST_P(DefeatRewardTest, PaysTheShareOfKillsAndSaves) {
    PlayLevel(1);
    PlayerMoney& money = MakeMoney();
    money.InitValue(100);
    // The counts are set directly, so no wave has to be played.
    units.OriginUnitsAmount = GetParam().origin;
    units.KilledUnitsAmount = GetParam().killed;
    hub.CallDefeat();
    EXPECT_EQ(money.Value(), 100 + GetParam().reward);
    EXPECT_EQ(SavedRecord().CurrentMoney, 100 + GetParam().reward);
}
// 7/20 of 50 in single precision is 17.5, truncated; an empty wave pays nothing.
INSTANTIATE_TEST_SUITE_P(Kills, DefeatRewardTest,
                         ::testing::Values(DefeatCase{7, 20, 17}, DefeatCase{0, 20, 0}, DefeatCase{20, 20, 50},
                                           DefeatCase{0, 0, 0}));

class VictoryOrderTest : public PlayerStatsTest, public ::testing::WithParamInterface<bool> {};

// The level number advances with the victory, once every subscriber has heard of it: one
// that hears before the money and one that hears after it both still see the level
// played, and the reward is for that level.
TEST_P(VictoryOrderTest, RewardIsForTheLevelPlayed) {
    const bool probeFirst = GetParam();
    PlayLevel(2);
    int levelSeen = 0;
    auto probe = [&levelSeen] { levelSeen = LevelManager::Instance->CurrentLevel(); };
    // Declared after levelSeen and so destroyed before it: the subscription ends before the
    // variable it writes to is gone.
    ScopedConnection probing;
    if (probeFirst) probing = hub.Victory.Subscribe(probe);
    PlayerMoney& money = MakeMoney();
    money.InitValue(0);
    if (!probeFirst) probing = hub.Victory.Subscribe(probe);
    hub.CallVictory();
    // Level 2 pays entry 2, which is 60. Had the level number advanced before the money heard of
    // the victory, entry 3 would have paid 70.
    EXPECT_EQ(money.Value(), 60);
    EXPECT_EQ(levelSeen, 2);
    EXPECT_EQ(LevelManager::Instance->CurrentLevel(), 3);
    EXPECT_EQ(SavedRecord().CurrentMoney, 60);
}
INSTANTIATE_TEST_SUITE_P(BothOrders, VictoryOrderTest, ::testing::Bool());

TEST_F(PlayerStatsTest, RewardSaturatesAtTheLargestAmount) {
    PlayLevel(2);
    PlayerMoney& money = MakeMoney();
    // Adding the reward of 60 would pass INT_MAX by 50 and overflow a signed int, so the sum has
    // to stop at the limit. Payments stop at the other end, at 0.
    money.InitValue(INT_MAX - 10);
    hub.CallVictory();
    EXPECT_EQ(money.Value(), INT_MAX);
    money.SubtractMoney(INT_MAX);
    EXPECT_EQ(money.Value(), 0);
    money.SubtractMoney(5);
    EXPECT_EQ(money.Value(), 0);
}

TEST_F(PlayerStatsTest, NoLevelManagerMeansNoRewardAndNoSave) {
    // PlayLevel is not called, so there is no level to take a reward for: both events leave the
    // money alone and write no file.
    PlayerMoney& money = MakeMoney();
    money.InitValue(100);
    hub.CallVictory();
    hub.CallDefeat();
    EXPECT_EQ(money.Value(), 100);
    EXPECT_FALSE(FileExists(folder.File("Saved Player Data.json")));
}

TEST_F(PlayerStatsTest, AttacksEndInOneDefeat) {
    PlayerHitPoints& hp = CreateObject("hp").AddComponent<PlayerHitPoints>();
    hp.Start();
    hp.InitValue(5);
    int defeats = 0;
    ScopedConnection defeat = hub.Defeat.Subscribe([&] { ++defeats; });
    // 5 - 3 leaves 2, and 2 - 3 stops at 0. The third attack finds 0 already and must not raise a
    // second defeat.
    const int expected[] = {2, 0, 0};
    for (int left : expected) {
        hub.CallPlayerAttacked(3);
        EXPECT_EQ(hp.Value(), left);
    }
    EXPECT_EQ(defeats, 1);
}

}  // namespace
