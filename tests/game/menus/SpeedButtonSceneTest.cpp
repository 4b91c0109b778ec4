// The wave's speed button in a real level scene: pressed by finger through the interface,
// with the pause menu, the play-testing digit keys, the level's end and the next level.
#include <gtest/gtest.h>

#include "game/core/GameStatesManager.h"
#include "game/ui/menus/MenuManager.h"
#include "game/ui/menus/SpeedButton.h"
#include "platform/Prefs.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "support/LevelSession.h"

using namespace rollway;

namespace {

class SpeedButtonSceneTest : public testing_support::LevelSession {
protected:
    // Level 1 (or the scene given) up to a running wave on the carved middle road.
    void OpenTheWave(int scene = 1) {
        OpenLevel(scene, 7, Dice::Off);
        if (HasFatalFailure()) return;
        hub = GameStatesManager::Instance.Get();
        menus = FindObjectOfType<MenuManager>();
        ASSERT_TRUE(hub && menus && menus->_speedButton.Get());
        speed = menus->_speedButton.Get();
        ASSERT_TRUE(speed->_appearer.Get() && speed->_label.Get());
        Tap(Vector2{540.0f, 960.0f});
        hub->CallTowersSpawned();
        Frame();
        ASSERT_NO_FATAL_FAILURE(CarveMiddleRoadAndStartTheWave());
        Frame(kShowFrames);
    }
    bool Shown() { return speed->_appearer->Object().ActiveInHierarchy(); }
    std::string Label() { return speed->_label->GetText(); }
    void PressTheButton() {
        ASSERT_TRUE(Shown());
        Tap(speed->_appearer->GetComponent<RectTransform>()->ScreenRectangle().Center());
    }
    void Key(KeyCode key, bool down) {
        input.Push({down ? input::RawEvent::Kind::KeyDown : input::RawEvent::Kind::KeyUp, 0, {}, key});
        Frame();
    }
    static constexpr int kShowFrames = 60;  // the button's scale animation, in real time

    GameStatesManager* hub = nullptr;
    MenuManager* menus = nullptr;
    SpeedButton* speed = nullptr;
};

TEST_F(SpeedButtonSceneTest, PressesCycleNormalDoubleTripleAndAreKept) {
    OpenTheWave();
    if (HasFatalFailure()) return;
    EXPECT_TRUE(Shown());
    EXPECT_EQ(Label(), "x1");
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    struct Step { float scale; const char* label; };
    for (const Step& expected : {Step{2.0f, "x2"}, Step{3.0f, "x3"}, Step{1.0f, "x1"}, Step{2.0f, "x2"}}) {
        PressTheButton();
        EXPECT_EQ(Time::TimeScale(), expected.scale) << expected.label;
        EXPECT_EQ(Label(), expected.label);
        EXPECT_EQ(Prefs::GetInt(SpeedButton::PREFS_KEY_NAME), static_cast<int>(expected.scale)) << expected.label;
    }
}

TEST_F(SpeedButtonSceneTest, HiddenWhilePausedAndTheChosenSpeedComesBackWithTheUnpause) {
    OpenTheWave();
    if (HasFatalFailure()) return;
    PressTheButton();
    menus->ShowPauseMenu();
    Frame(kShowFrames);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    speed->NextSpeed();  // a press caught as the pause came in
    EXPECT_EQ(Label(), "x2");
    menus->Resume();
    Frame(kShowFrames);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(Label(), "x2");
    EXPECT_EQ(Time::TimeScale(), 2.0f);
}

TEST_F(SpeedButtonSceneTest, AHeldDigitKeyWinsWhileHeldThenTheButtonsSpeedReturns) {
    OpenTheWave();
    if (HasFatalFailure()) return;
    PressTheButton();
    Key(KeyCode::Alpha1, true);
    EXPECT_EQ(Time::TimeScale(), 0.3f);
    PressTheButton();  // chosen while the key is held: x3 waits for the key to go up
    EXPECT_EQ(Label(), "x3");
    EXPECT_EQ(Time::TimeScale(), 0.3f);
    Key(KeyCode::Alpha1, false);
    EXPECT_EQ(Time::TimeScale(), 3.0f);
    Key(KeyCode::Alpha3, true);
    EXPECT_EQ(Time::TimeScale(), 1.5f);
    Key(KeyCode::Alpha3, false);
    EXPECT_EQ(Time::TimeScale(), 3.0f);
}

// Victory or defeat: the menus run at normal speed with the button gone; the choice
// stays stored, and the next level is at normal speed until its wave starts at the choice.
class SpeedButtonLevelEndTest : public SpeedButtonSceneTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SpeedButtonLevelEndTest, TheEndGoesBackToNormalAndTheNextWaveStartsAtTheStoredSpeed) {
    const bool victory = GetParam();
    OpenTheWave();
    if (HasFatalFailure()) return;
    PressTheButton();
    PressTheButton();
    ASSERT_EQ(Time::TimeScale(), 3.0f);
    if (victory) hub->CallVictory();
    else hub->CallDefeat();
    Frame(kShowFrames);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Prefs::GetInt(SpeedButton::PREFS_KEY_NAME), 3);

    ASSERT_TRUE(world.LoadSceneNow(2)) << loader.LastError();
    Frame(2);
    speed = FindObjectOfType<SpeedButton>();
    ASSERT_NE(speed, nullptr);
    EXPECT_EQ(Time::TimeScale(), 1.0f) << "the dice and the road are played at normal speed";
    EXPECT_FALSE(Shown());
    GameStatesManager::Instance->CallStartSpawnEnemies();
    Frame(kShowFrames);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(Label(), "x3");
    EXPECT_EQ(Time::TimeScale(), 3.0f);
}

INSTANTIATE_TEST_SUITE_P(Endings, SpeedButtonLevelEndTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "Victory" : "Defeat"; });

}  // namespace
