#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "game/core/GameStatesManager.h"
#include "game/economy/PlayerHitPoints.h"
#include "game/economy/PlayerMoney.h"
#include "game/terrain/ClipCostHandler.h"
#include "game/ui/hud/PlayerHitPointsBar.h"
#include "game/ui/hud/WalletUI.h"
#include "platform/Files.h"
#include "support/LevelSession.h"

using namespace rollway;

namespace {

class LevelEconomySceneTest : public testing_support::LevelSession {
protected:
    app::Json& Report(const std::string& key) {
        app::Json* level = app::RunReportData::Instance().CurrentLevel();
        EXPECT_NE(level, nullptr);
        return app::RunReportData::Member(*level, key);
    }
};

TEST_F(LevelEconomySceneTest, FirstLevelStartsANewPlayerFromTheDesignerTables) {
    OpenLevel(1, 7);
    if (HasFatalFailure()) return;
    PlayerMoney* money = FindObjectOfType<PlayerMoney>();
    PlayerHitPoints* hp = FindObjectOfType<PlayerHitPoints>();
    WalletUI* wallet = FindObjectOfType<WalletUI>();
    ASSERT_TRUE(money && hp && wallet);
    EXPECT_EQ(money->Value(), 200);
    // The start money is a reward the wallet has not shown yet: it counts up from 0.
    EXPECT_TRUE(wallet->Counting());
    Frame(static_cast<int>(wallet->_changingValueDuration / kFrame) + 2);
    EXPECT_EQ(wallet->ShownValue(), 200);
    EXPECT_EQ(hp->Value(), 10);
    EXPECT_EQ(FindObjectOfType<ClipCostHandler>()->MaxPoints(), 100);
    EXPECT_TRUE(FileExists(folder.File("Saved Player Data.json")));
    EXPECT_EQ(Report("money.start"), 200);
    EXPECT_EQ(Report("hit_points.start"), 10);

    // The bar stays hidden until the first hit. The main fill drops at once; the trailing
    // fill and the number follow, 0.05 s per percent lost: 30 % in 1.5 s.
    PlayerHitPointsBar* bar = FindObjectOfType<PlayerHitPointsBar>(true);
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->_uie && bar->_substrateBar);
    EXPECT_FALSE(bar->Object().ActiveSelf());
    GameStatesManager::Instance->CallPlayerAttacked(3);
    EXPECT_TRUE(bar->Object().ActiveSelf());
    EXPECT_FLOAT_EQ(bar->_mainBar->_fillAmount, 0.7f);
    EXPECT_FLOAT_EQ(bar->_substrateBar->_fillAmount, 1.0f);
    EXPECT_EQ(Report("hit_points.end"), 7);
    Frame(45);
    EXPECT_GT(bar->_substrateBar->_fillAmount, 0.7f);
    EXPECT_LT(bar->_substrateBar->_fillAmount, 1.0f);
    EXPECT_GT(bar->CurrentHP(), 7);
    EXPECT_LT(bar->CurrentHP(), 10);
    Frame(45 + 2);  // within a frame of 1.5 s
    EXPECT_FLOAT_EQ(bar->_substrateBar->_fillAmount, 0.7f);
    EXPECT_EQ(bar->_textValue->GetText(), "7");
    // A second hit keeps it up; it fades out a while after the last one.
    Frame(120 - 92);  // the second hit two seconds after the first
    GameStatesManager::Instance->CallPlayerAttacked(3);
    Frame(static_cast<int>(bar->_disableBarDelay / kFrame) - 10);
    EXPECT_TRUE(bar->Object().ActiveSelf());
    EXPECT_EQ(bar->_textValue->GetText(), "4");
    float fade = 0.0f;
    for (const auto& appearer : bar->_uie->_appearers) fade = std::max(fade, appearer->DisappearingDuration());
    Frame(20 + static_cast<int>(fade / kFrame));
    EXPECT_FALSE(bar->Object().ActiveSelf());
}

TEST_F(LevelEconomySceneTest, WalletCountsUpTheLastRewardAndFollowsPayments) {
    std::ofstream(folder.File("Saved Player Data.json"))
        << R"({"CurrentMoney": 300, "LastMoney": 240, "MoneyAccrued": false})";
    OpenLevel(1, 7);
    if (HasFatalFailure()) return;
    PlayerMoney* money = FindObjectOfType<PlayerMoney>();
    WalletUI* wallet = FindObjectOfType<WalletUI>();
    ASSERT_TRUE(money && wallet);
    const int countFrames = static_cast<int>(wallet->_changingValueDuration / kFrame) + 2;
    EXPECT_EQ(money->Value(), 300);
    EXPECT_GE(wallet->ShownValue(), 240);
    EXPECT_LT(wallet->ShownValue(), 300);
    Frame(countFrames);
    EXPECT_EQ(wallet->ShownValue(), 300);

    // A payment while visible counts down; once drawing began the wallet is hidden and
    // takes the amount at once.
    money->SubtractMoney(150);
    EXPECT_EQ(wallet->ShownValue(), 300);
    Frame(countFrames);
    EXPECT_EQ(wallet->ShownValue(), 150);
    GameStatesManager::Instance->CallBeginDrawPath();
    ASSERT_TRUE(wallet->_appearController);
    Frame(static_cast<int>(wallet->_appearController->DisappearingDuration() / kFrame) + 2);
    EXPECT_FALSE(wallet->Object().ActiveInHierarchy());
    money->SubtractMoney(100);
    EXPECT_EQ(wallet->ShownValue(), 50);
}

}  // namespace
