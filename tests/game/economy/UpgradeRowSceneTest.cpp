// The upgrade row of the real level scenes, started the way the program starts them (the
// stored level number picks the scene): not offered in the first level; from the second
// on it shows until the first tap, its buttons buy by finger without throwing the dice,
// and the first tap anywhere else throws them and sends the row away.
#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <string>

#include "game/core/GameStatesManager.h"
#include "game/economy/PlayerHitPoints.h"
#include "game/economy/PlayerMoney.h"
#include "game/economy/UpgradeElement.h"
#include "game/economy/UpgradeManager.h"
#include "game/terrain/ClipCostHandler.h"
#include "game/ui/presentation/FirstTapHandler.h"
#include "support/LevelSession.h"

using namespace rollway;

namespace {

class UpgradeRowSceneTest : public testing_support::LevelSession {
protected:
    // A player who has played before and has money shown in the wallet.
    void SaveMoney(int amount) {
        std::ofstream(folder.File("Saved Player Data.json"))
            << R"({"CurrentMoney": )" << amount << R"(, "LastMoney": )" << amount << R"(, "MoneyAccrued": true})";
    }
    void OpenLevelNumber(int level) {
        OpenStoredLevel(level, 7);
        if (HasFatalFailure()) return;
        manager = UpgradeManager::Instance.Get();
        hub = GameStatesManager::Instance.Get();
        money = FindObjectOfType<PlayerMoney>();
        ASSERT_TRUE(manager && hub && money);
        ASSERT_TRUE(manager->_health && manager->_pathLength && manager->_towerDamage);
    }
    UpgradeElement* Element(int i) const {
        const Ref<UpgradeElement>* elements[] = {&manager->_health, &manager->_pathLength, &manager->_towerDamage};
        return elements[i]->Get();
    }
    bool AnyElementShown() const {
        for (int i = 0; i < 3; ++i)
            if (Element(i)->Object().ActiveInHierarchy()) return true;
        return false;
    }
    void TapTheMiddleOfTheScreen() { Tap(Vector2{540.0f, 960.0f}); }
    // Long enough for the row to slide away.
    static constexpr int kHideFrames = 40;

    UpgradeManager* manager = nullptr;
    GameStatesManager* hub = nullptr;
    PlayerMoney* money = nullptr;
};

TEST_F(UpgradeRowSceneTest, TheFirstLevelNeverShowsTheUpgrades) {
    SaveMoney(1000);
    OpenLevelNumber(1);
    if (HasFatalFailure()) return;
    EXPECT_FALSE(AnyElementShown());
    TapTheMiddleOfTheScreen();
    EXPECT_EQ(hub->Stage(), LevelStages::TowersRolling);
    Frame(kHideFrames);
    EXPECT_FALSE(AnyElementShown());
    EXPECT_EQ(money->Value(), 1000);
}

TEST_F(UpgradeRowSceneTest, FromTheSecondLevelTheRowShowsUntilTheFirstTap) {
    SaveMoney(1000);
    OpenLevelNumber(2);
    if (HasFatalFailure()) return;
    for (int i = 0; i < 3; ++i) {
        const UpgradeElement* e = Element(i);
        SCOPED_TRACE(e->Object().Name());
        EXPECT_TRUE(e->Object().ActiveInHierarchy());
        EXPECT_TRUE(e->Active());
        EXPECT_EQ(e->_levelText->GetText(), "1");
        EXPECT_EQ(e->_priceText->GetText(), std::to_string(e->UpgradePrice()));
    }
    TapTheMiddleOfTheScreen();
    EXPECT_EQ(hub->Stage(), LevelStages::TowersRolling);
    Frame(kHideFrames);
    EXPECT_FALSE(AnyElementShown());
    EXPECT_EQ(money->Value(), 1000);
}

struct ButtonCase {
    const char* name;
    int element;  // health, drawing budget, tower damage
};
void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.name; }
class UpgradeButtonSceneTest : public UpgradeRowSceneTest, public ::testing::WithParamInterface<ButtonCase> {};

// The buttons lie over the level's full-screen first-tap catcher: a tap on one buys and
// leaves the dice where they are.
TEST_P(UpgradeButtonSceneTest, ATapOnTheButtonBuysAndDoesNotThrowTheDice) {
    SaveMoney(1000);
    OpenLevelNumber(2);
    if (HasFatalFailure()) return;
    UpgradeElement* e = Element(GetParam().element);
    const int price = e->UpgradePrice();
    const int hitPoints = FindObjectOfType<PlayerHitPoints>()->Value();
    const int budget = FindObjectOfType<ClipCostHandler>()->MaxPoints();
    ASSERT_TRUE(e->_button);
    Tap(e->_button->GetComponent<RectTransform>()->ScreenRectangle().Center());
    EXPECT_EQ(hub->Stage(), LevelStages::LevelStart);
    EXPECT_TRUE(FindObjectOfType<FirstTapHandler>()) << "the first-tap catcher went off";
    EXPECT_EQ(e->Level(), 1);
    EXPECT_EQ(money->Value(), 1000 - price);
    EXPECT_EQ(e->_levelText->GetText(), "2");
    // Each stat follows its own upgrade only.
    EXPECT_EQ(FindObjectOfType<PlayerHitPoints>()->Value() != hitPoints, GetParam().element == 0);
    EXPECT_EQ(FindObjectOfType<ClipCostHandler>()->MaxPoints() != budget, GetParam().element == 1);
    EXPECT_EQ(manager->TowerDamageFactor() > 1.0f, GetParam().element == 2);

    TapTheMiddleOfTheScreen();
    EXPECT_EQ(hub->Stage(), LevelStages::TowersRolling);
}
INSTANTIATE_TEST_SUITE_P(Upgrades, UpgradeButtonSceneTest,
                         ::testing::Values(ButtonCase{"Health", 0}, ButtonCase{"DrawingBudget", 1},
                                           ButtonCase{"TowerDamage", 2}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
