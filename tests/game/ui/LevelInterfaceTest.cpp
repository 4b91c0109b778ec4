// The level template's interface, loaded from the game's data and driven by scripted
// touches the way the program drives it.
#include <string>

#include "GameUiTestKit.h"
#include "engine/app/EngineComponents.h"
#include "engine/data/SceneLoader.h"
#include "game/GameComponents.h"
#include "game/core/GameStatesManager.h"
#include "game/core/TouchUtility.h"
#include "game/ui/presentation/FirstTapHandler.h"
#include "game/ui/presentation/HapticButton.h"
#include "platform/Haptics.h"
#include "platform/Prefs.h"
#include "support/TempDataFolder.h"

using namespace rollway;

namespace {

class LevelInterfaceTest : public testing_support::GameUiWorld {
protected:
    void SetUp() override {
        Haptics::Reset();
        app::RegisterEngineComponents();
        RegisterGameComponents();
        std::string error;
        SceneObject* level = loader.LoadTemplate("templates/level_common.template.json", error);
        ASSERT_NE(level, nullptr) << error;
        Instantiate(*level);
        states = GameStatesManager::Instance.Get();
        ASSERT_NE(states, nullptr);
        catcher = FindObjectOfType<FirstTapHandler>();
        haptics = FindObjectOfType<HapticButton>();
        ASSERT_NE(catcher, nullptr);
        ASSERT_NE(haptics, nullptr);
        Frame();
    }
    void TearDown() override { Haptics::Reset(); }

    // The haptics button sits in the top-right corner, 40 units in from both edges.
    Vector2 HapticsButtonCentre() const { return {1080 - 40 - 75, 40 + 75}; }
    // Whether a finger resting at p counts as over the interface.
    bool OverInterface(Vector2 p) {
        input.Push({input::RawEvent::Kind::FingerDown, 7, p});
        Frame();
        const bool over = TouchUtility::IsPointerOverUI(TouchUtility::GetTouch(0));
        input.Push({input::RawEvent::Kind::FingerUp, 7, p});
        Frames(2);
        return over;
    }

    testing_support::TempDataFolder folder;
    data::SceneLoader loader{world};
    GameStatesManager* states = nullptr;
    FirstTapHandler* catcher = nullptr;
    HapticButton* haptics = nullptr;
};

TEST_F(LevelInterfaceTest, FirstTapAnywhereStartsTheDiceOnce) {
    EXPECT_EQ(states->Stage(), LevelStages::LevelStart);
    int started = 0;
    states->TowersRollingStarted.Subscribe([&] { ++started; });
    Tap({300, 1200});
    EXPECT_EQ(states->Stage(), LevelStages::TowersRolling);
    EXPECT_FALSE(catcher->Object().ActiveSelf());
    Tap({300, 1200});
    EXPECT_EQ(started, 1);
}

TEST_F(LevelInterfaceTest, HapticsButtonLiesOverTheCatcherAndSwitches) {
    Tap(HapticsButtonCentre());
    EXPECT_EQ(states->Stage(), LevelStages::LevelStart);  // the tap went to the button
    EXPECT_FALSE(haptics->IsActive());
    EXPECT_FALSE(Haptics::IsEnabled());
    EXPECT_EQ(Prefs::GetInt(HapticButton::PREFS_KEY_NAME, -1), 0);
}

TEST_F(LevelInterfaceTest, TouchOverAButtonIsOverTheInterfaceAndBesideItIsNot) {
    EXPECT_TRUE(OverInterface({540, 1500}));  // the catcher covers everything at first
    Tap({540, 1500});
    ASSERT_EQ(states->Stage(), LevelStages::TowersRolling);
    EXPECT_TRUE(OverInterface(HapticsButtonCentre()));
    EXPECT_FALSE(OverInterface(HapticsButtonCentre() - Vector2{200, 0}));
    EXPECT_FALSE(OverInterface({540, 1500}));
}

TEST_F(LevelInterfaceTest, ButtonStaysInsideAReportedSafeArea) {
    // A notch of 100 pixels on top: the button moves down with the safe area.
    ui::SetSafeArea({0, 100, 1080, 1820});
    std::string error;
    SceneObject* level = loader.LoadTemplate("templates/level_common.template.json", error);
    ASSERT_NE(level, nullptr) << error;
    SceneObject& second = Instantiate(*level);
    const auto* button = second.GetComponentInChildren<HapticButton>()->GetComponent<RectTransform>();
    const ScreenRect r = button->ScreenRectangle();
    EXPECT_NEAR(r.y, 140.0f, 1e-3f);
    EXPECT_NEAR(r.x + r.width, 1040.0f, 1e-3f);
}

}  // namespace
