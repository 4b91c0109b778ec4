/*
 * Opens the real level 1 scene and checks how the pause button, the haptics switch, the pause menu
 * and the defeat menu take turns on the screen. The tests skip the play itself: they call the
 * stage hub directly to start the wave or to lose, then run enough frames for the menus to finish
 * moving before looking. What counts as shown is mostly whether an object is active in the
 * hierarchy, so a check made before an animation ends can mislead.
 */
#include <gtest/gtest.h>

#include "game/core/GameStatesManager.h"
#include "game/ui/menus/MenuManager.h"
#include "game/ui/presentation/CustomButton.h"
#include "game/ui/presentation/HapticButton.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "support/LevelSession.h"

using namespace rollway;

namespace {

class LevelMenusSceneTest : public testing_support::LevelSession {
protected:
    // An empty menu counts as not in, since otherwise the loop would pass without checking
    // anything. A false result means only that at least one element is missing, not that the whole
    // menu is gone.
    bool FullyIn(const MenuController& menu) {
        for (const MenuElement& element : menu._menuElements)
            if (!element._appearController || !element._appearController->Object().ActiveInHierarchy()) return false;
        return !menu._menuElements.empty();
    }
    static constexpr int kMenuFrames = 3 * 60;
};

TEST_F(LevelMenusSceneTest, PauseButtonComesWithTheWaveAndTheDefeatMenuAtTheEnd) {
    OpenLevel(1, 7);
    if (HasFatalFailure()) return;
    MenuManager* menus = FindObjectOfType<MenuManager>();
    ASSERT_NE(menus, nullptr);
    ASSERT_TRUE(menus->_victoryMenu.Get() && menus->_defeatMenu.Get() && menus->_pauseMenu.Get() &&
                menus->_pauseButton.Get());
    AppearController* pauseLook = menus->_pauseButton->_pauseButtonAppearer.Get();
    ASSERT_NE(pauseLook, nullptr);
    EXPECT_FALSE(pauseLook->Object().ActiveInHierarchy());

    GameStatesManager::Instance->CallStartSpawnEnemies();
    Frame(kMenuFrames);
    EXPECT_TRUE(pauseLook->Object().ActiveInHierarchy());
    // The pause button's click opens the pause menu and stops game time.
    pauseLook->Object().GetComponent<CustomButton>()->_pointerClick.Invoke();
    // The menu has to come in with the time scale at 0, so its appearance cannot depend on scaled
    // game time.
    Frame(kMenuFrames);
    EXPECT_TRUE(FullyIn(*menus->_pauseMenu));
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    menus->Resume();
    Frame(kMenuFrames);
    EXPECT_FALSE(FullyIn(*menus->_pauseMenu));
    EXPECT_EQ(Time::TimeScale(), 1.0f);

    GameStatesManager::Instance->CallDefeat();
    Frame(kMenuFrames);
    EXPECT_TRUE(FullyIn(*menus->_defeatMenu));
    EXPECT_FALSE(FullyIn(*menus->_victoryMenu));
    EXPECT_FALSE(pauseLook->Object().ActiveInHierarchy());
    // No unit was killed here, and a defeat pays by the share of units killed, so the reward is 0.
    EXPECT_EQ(menus->_defeatMenu->_rewardText->GetText(), "0");
}

TEST_F(LevelMenusSceneTest, HapticsSwitchGivesWayToThePauseButtonAndComesBackForThePause) {
    OpenLevel(1, 7);
    if (HasFatalFailure()) return;
    MenuManager* menus = FindObjectOfType<MenuManager>();
    ASSERT_NE(menus, nullptr);
    AppearController* haptics = menus->_pauseButton->_hapticButtonAppearer.Get();
    AppearController* pause = menus->_pauseButton->_pauseButtonAppearer.Get();
    ASSERT_TRUE(haptics && pause) << "both corners are wired in the level";
    ASSERT_NE(haptics->Object().GetComponent<HapticButton>(), nullptr);
    EXPECT_TRUE(haptics->Object().ActiveInHierarchy()) << "the switch is there before the wave";

    GameStatesManager::Instance->CallStartSpawnEnemies();
    Frame(kMenuFrames);
    EXPECT_FALSE(haptics->Object().ActiveInHierarchy());
    EXPECT_TRUE(pause->Object().ActiveInHierarchy());
    menus->ShowPauseMenu();
    Frame(kMenuFrames);
    EXPECT_TRUE(haptics->Object().ActiveInHierarchy());
    EXPECT_FALSE(pause->Object().ActiveInHierarchy());
    // Being active is not enough: the switch must also be back at full size after it was hidden.
    EXPECT_EQ(haptics->GetTransform().LocalScale(), (Vector3{1, 1, 1}));
    // The pause menu lies over the level's interface; the switch still takes its taps.
    const Graphic* under = EventSystem::ElementAt(haptics->GetComponent<RectTransform>()->ScreenRectangle().Center());
    EXPECT_TRUE(under && &under->Object() == &haptics->Object());
    menus->Resume();
    Frame(kMenuFrames);
    EXPECT_FALSE(haptics->Object().ActiveInHierarchy());
    EXPECT_TRUE(pause->Object().ActiveInHierarchy());
}

}  // namespace
