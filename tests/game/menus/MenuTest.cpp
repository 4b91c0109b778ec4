/*
 * Checks the end menus, the pause menu and the level loads behind their buttons against a small
 * hand-built scene. A test that needs a level manager calls PlayLevel first, then BuildLevel wires
 * the menus, and a frame lets the components start and subscribe to the stage hub. After that the
 * test raises a stage event or calls a menu method and steps time in eighths of a second, which
 * lets checks sit just before and just after an appearance ends.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/World.h"
#include "game/core/GameStatesManager.h"
#include "game/core/LevelManager.h"
#include "game/core/TimescaleManager.h"
#include "game/economy/PlayerMoney.h"
#include "game/ui/menus/EndgameMenu.h"
#include "game/ui/menus/MenuManager.h"
#include "game/ui/menus/PauseButton.h"
#include "game/ui/presentation/ScaleController.h"
#include "platform/Prefs.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "support/TempDataFolder.h"

using namespace rollway;

namespace {

// Frames of 1/8 s, so sums of frame times are exact.
constexpr float kDt = 0.125f;

// A level scene of a ten-scene build with its menus; scene loads are only recorded.
class MenuTest : public ::testing::Test {
protected:
    testing_support::TempDataFolder folder;
    World world;
    std::vector<int> loads;

    void SetUp() override {
        // The loader reports success without building anything; the tests compare the order of the
        // indices it records.
        world.SetBuild(10, [this](World&, int index, Scene&) {
            loads.push_back(index);
            return true;
        });
    }
    // The time scale is global and some tests end with it at 0 or 1.5, so it is put back for the
    // next test.
    void TearDown() override { Time::SetTimeScale(1.0f); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(kDt);
    }

    // The start-up scene's level manager, which loads the stored level's scene.
    void PlayLevel(int level) {
        Prefs::SetInt(LevelManager::SAVE_LEVEL_KEY, level);
        SceneObject& o = CreateObject("levels");
        // The manager has to outlive the very scene load it asks for in the next frame.
        DontDestroyOnLoad(o);
        o.AddComponent<LevelManager>();
        Frames(1);
    }

    GameStatesManager* hub = nullptr;
    MenuManager* menus = nullptr;
    EndgameMenu* victory = nullptr;
    EndgameMenu* defeat = nullptr;
    MenuController* pause = nullptr;
    PauseButton* pauseButton = nullptr;

    // One element of a second's appearance.
    ScaleController& AddElement(MenuController& menu, float delay) {
        SceneObject& o = CreateObject("element", &menu.Object().GetTransform());
        ScaleController& s = o.AddComponent<ScaleController>();
        s._appearingDuration = 1.0f;
        s._disappearingDuration = 1.0f;
        s.Initialize();
        // Elements start hidden, so an active element later proves that its menu brought it in.
        o.SetActive(false);
        MenuElement element;
        element._appearDelay = delay;
        element._appearController = &s;
        menu._menuElements.push_back(element);
        return s;
    }
    EndgameMenu& MakeEndgameMenu(const std::string& name) {
        SceneObject& o = CreateObject(name);
        EndgameMenu& menu = o.AddComponent<EndgameMenu>();
        menu._rewardText = &CreateObject("reward", &o.GetTransform()).AddComponent<Text>();
        menu._levelNumber = &CreateObject("level", &o.GetTransform()).AddComponent<OutlinedText>();
        // With half a second of delay and a second of appearance, the menu is fully in after 1.5
        // s, or 12 frames.
        AddElement(menu, 0.5f);
        return menu;
    }
    // Runs no frame, so nothing here has started when it returns, and a test can still choose
    // which component starts first.
    void BuildLevel() {
        SceneObject& managers = CreateObject("managers");
        hub = &managers.AddComponent<GameStatesManager>();
        managers.AddComponent<TimescaleManager>();
        victory = &MakeEndgameMenu("victory");
        defeat = &MakeEndgameMenu("defeat");
        pause = &CreateObject("pause").AddComponent<MenuController>();
        AddElement(*pause, 0.0f);
        pauseButton = &CreateObject("pauseButton").AddComponent<PauseButton>();
        SceneObject& look = CreateObject("look", &pauseButton->Object().GetTransform());
        ScaleController& lookAppearer = look.AddComponent<ScaleController>();
        lookAppearer._disappearingDuration = 0.5f;
        lookAppearer.Initialize();
        look.SetActive(false);
        pauseButton->_pauseButtonAppearer = &lookAppearer;
        menus = &CreateObject("menus").AddComponent<MenuManager>();
        menus->_victoryMenu = victory;
        menus->_defeatMenu = defeat;
        menus->_pauseMenu = pause;
        menus->_pauseButton = pauseButton;
    }
    PlayerMoney& AddMoney(SceneObject& o) {
        PlayerMoney& money = o.AddComponent<PlayerMoney>();
        money._rewardGrades = Asset<MoneyRewardGrades>(std::make_shared<const MoneyRewardGrades>(MoneyRewardGrades{{200, 50, 60, 70}}));
        return money;
    }
    static std::string Shown(EndgameMenu* menu) { return menu->_rewardText->GetText(); }
};

TEST_F(MenuTest, EndMenusNameTheLevelBeingPlayed) {
    PlayLevel(3);
    BuildLevel();
    Frames(1);
    EXPECT_EQ(victory->_levelNumber->Value(), "WAVE 3");
    EXPECT_EQ(defeat->_levelNumber->Value(), "WAVE 3");
    hub->CallVictory();
    Frames(1);
    // The win has already moved the level number on to 4, yet the menu must keep the level just
    // won.
    EXPECT_EQ(victory->_levelNumber->Value(), "WAVE 3");
}

TEST_F(MenuTest, RewardCountsUpInRealTimeWhilePaused) {
    BuildLevel();
    Frames(1);
    TimescaleManager::Instance->Pause();
    ASSERT_EQ(Time::TimeScale(), 0.0f);
    menus->SetReward(100);
    EXPECT_EQ(Shown(victory), "0");
    // A second of delay, then a second of linear count, all while game time stands.
    Frames(6);
    // Six frames are 0.75 s, still in the delay. Twelve make 1.5 s, about half of the count, and
    // eighteen make 2.25 s, past its end.
    EXPECT_EQ(Shown(victory), "0");
    Frames(6);
    const int halfway = std::stoi(Shown(victory));
    EXPECT_GT(halfway, 0);
    EXPECT_LT(halfway, 100);
    EXPECT_EQ(Shown(defeat), Shown(victory));
    Frames(6);
    EXPECT_EQ(Shown(victory), "100");
}

struct EndCase {
    const char* name;
    bool won;
    std::vector<int> expectedLoads;  // the start load, then the menu button's
    int levelAfter;
};

class EndMenuTest : public MenuTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(EndMenuTest, ButtonLoadsTheNextOrTheSameLevel) {
    const EndCase& c = GetParam();
    PlayLevel(2);
    BuildLevel();
    Frames(1);
    bool shown = false;
    EndgameMenu* menu = c.won ? victory : defeat;
    EndgameMenu* other = c.won ? defeat : victory;
    menu->_enabled.AddListener([&] { shown = true; });
    hub->CallStartSpawnEnemies();
    EXPECT_TRUE(pauseButton->_pauseButtonAppearer->Object().ActiveSelf());
    Frames(8);
    if (c.won) hub->CallVictory();
    else hub->CallDefeat();
    // No frame has run since the call, so the level number changes inside it: 2 becomes 3 on a win
    // and stays 2 on a defeat.
    EXPECT_EQ(LevelManager::Instance->CurrentLevel(), c.levelAfter);
    Frames(11);
    // Eleven frames are 1.375 s and thirteen are 1.625 s, on either side of the 1.5 s the menu
    // needs, so _enabled must fire when the element is in, not when the menu starts.
    EXPECT_FALSE(shown);
    Frames(2);
    EXPECT_TRUE(shown);
    EXPECT_FALSE(pauseButton->_pauseButtonAppearer->Object().ActiveSelf());
    EXPECT_TRUE(menu->_menuElements[0]._appearController->Object().ActiveSelf());
    EXPECT_FALSE(other->_menuElements[0]._appearController->Object().ActiveSelf());
    if (c.won) menus->LoadLevel();
    else CreateObject("retry").AddComponent<RetryButton>().ReloadLevel();
    Frames(1);
    EXPECT_EQ(loads, c.expectedLoads);
}

INSTANTIATE_TEST_SUITE_P(Ends, EndMenuTest,
                         ::testing::Values(EndCase{"Victory", true, {2, 3}, 3}, EndCase{"Defeat", false, {2, 2}, 2}),
                         [](const ::testing::TestParamInfo<EndCase>& p) { return std::string(p.param.name); });

TEST_F(MenuTest, RetryWithoutLevelManagerReloadsTheActiveScene) {
    // This direct load makes scene 4 the active one and is the first entry in loads; the retry
    // adds the second.
    ASSERT_TRUE(world.LoadSceneNow(4));
    CreateObject("retry").AddComponent<RetryButton>().ReloadLevel();
    Frames(1);
    EXPECT_EQ(loads, (std::vector<int>{4, 4}));
}

TEST_F(MenuTest, PauseAndResumeKeepTheChosenSpeed) {
    BuildLevel();
    Frames(1);
    // A speed other than 1 shows that Resume restores the chosen speed and does not simply set the
    // scale to 1.
    TimescaleManager::Instance->_currentSpeed = 1.5f;
    Time::SetTimeScale(1.5f);
    bool shown = false;
    pause->_enabled.AddListener([&] { shown = true; });
    menus->ShowPauseMenu();
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_TRUE(TimescaleManager::Instance->Paused());
    // The pause element has no delay and takes 1 s, or 8 frames, which must pass although the
    // scale is 0.
    Frames(9);
    EXPECT_TRUE(shown);
    menus->Resume();
    EXPECT_EQ(Time::TimeScale(), 1.5f);
    EXPECT_FALSE(TimescaleManager::Instance->Paused());
}

// The money and the menus both hear of the victory, and the menus advance the level
// number: whichever hears first, the reward is the one of the level just played.
class RewardOrderTest : public MenuTest, public ::testing::WithParamInterface<bool> {};

TEST_P(RewardOrderTest, VictoryPaysForTheLevelJustPlayed) {
    const bool moneyFirst = GetParam();
    PlayLevel(2);
    BuildLevel();
    // Each component subscribes when it starts, on the first frame it is active.
    SceneObject& moneyObject = CreateObject("money");
    moneyObject.SetActive(false);
    AddMoney(moneyObject);
    SceneObject& first = moneyFirst ? moneyObject : menus->Object();
    SceneObject& second = moneyFirst ? menus->Object() : moneyObject;
    // Keeping the second object inactive for a whole frame makes the first one start, and so
    // subscribe, before it.
    second.SetActive(false);
    first.SetActive(true);
    Frames(1);
    second.SetActive(true);
    Frames(1);
    hub->CallVictory();
    EXPECT_EQ(LevelManager::Instance->CurrentLevel(), 3);
    Frames(8 + 1 + 8);
    // The level number picks the entry, so level 2 pays 60; reading it after the menus had moved
    // the level on to 3 would give 70.
    EXPECT_EQ(Shown(victory), "60");
}

INSTANTIATE_TEST_SUITE_P(Orders, RewardOrderTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& p) { return std::string(p.param ? "MoneyFirst" : "MenusFirst"); });

}  // namespace
