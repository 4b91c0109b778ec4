/*
 * Plays tower taps and road strokes by finger in loaded levels, to check that the tower menu and
 * path drawing do not disturb each other. Each test opens level 1, waits for the dice to become
 * towers, and aims its touches at a tower's position on the screen. The open menu and the held
 * press are static flags that outlast a scene, so they are checked across a level change. Carving
 * is read from the road budget, which drops when a stroke cuts the ground.
 */
#include <gtest/gtest.h>

#include "game/dice/TowerClickCatcher.h"
#include "game/dice/TowerSelector.h"
#include "game/dice/TowerSelectorElement.h"
#include "game/dice/TowersSpawner.h"
#include "game/terrain/ClipCostHandler.h"
#include "support/LevelSession.h"

using namespace rollway;

namespace {

class PlacementLevelTest : public testing_support::LevelSession {
protected:
    Vector2 TapPointOf(const Tower& tower) const { return ScreenOf(tower.GetTransform().Position() + Vector3{0, 0.8f, 0}); }
    static Vector2 ScreenOfEntry(const TowerSelectorElement& e) {
        return e.GetComponent<RectTransform>()->ScreenRectangle().Center();
    }
    // Lets the menu finish opening, so that an entry's rectangle is read where it comes to rest.
    void Settle() { Frame(30); }
};

TEST_F(PlacementLevelTest, ATapOnABuiltTowerOpensTheMenuAndAnEntrySwitchesTheTower) {
    OpenLevel(1, 7);
    // A fatal assertion inside OpenLevel leaves only that function, so the test has to stop itself
    // here.
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(TapAndWaitForTowers());
    TowersSpawner* spawner = FindObjectOfType<TowersSpawner>();
    // The menu is closed at this point, so the search has to include inactive objects.
    TowerSelector* selector = FindObjectOfType<TowerSelector>(true);
    ASSERT_NE(spawner, nullptr);
    ASSERT_NE(selector, nullptr);
    ASSERT_FALSE(spawner->Towers().empty());
    const size_t towerCount = spawner->Towers().size();
    EXPECT_EQ(spawner->Pedestals().size(), towerCount);

    Tower* tower = spawner->Towers()[0].Get();
    // A copy of the position, because the switch replaces this tower and the pointer must not be
    // used afterwards.
    const Vector3 standPoint = tower->GetTransform().Position();
    Tap(TapPointOf(*tower));
    ASSERT_TRUE(TowerSelector::IsEnabled);
    EXPECT_EQ(selector->ClickedTower(), tower);
    Settle();

    // Level 1 offers the first two kinds; choose the one the tower is not.
    const int other = tower->Index() == 0 ? 1 : 0;
    const TowerSelectorElement& entry = *selector->Elements()[static_cast<size_t>(other)].Get();
    ASSERT_FALSE(entry.Locked());
    Tap(ScreenOfEntry(entry));
    EXPECT_FALSE(TowerSelector::IsEnabled);
    Frame();
    ASSERT_EQ(spawner->Towers().size(), towerCount);
    // The new tower is added at the end of the list and does not take the old one's place at the
    // front.
    const Tower* switched = spawner->Towers().back().Get();
    ASSERT_NE(switched, nullptr);
    EXPECT_EQ(switched->Index(), other);
    EXPECT_EQ(switched->GetTransform().Position(), standPoint);
    // The new tower stands on the existing pedestal, so their number must not grow.
    EXPECT_EQ(spawner->Pedestals().size(), towerCount);
}

TEST_F(PlacementLevelTest, ALevelEndingWithTheMenuOpenLetsTheNextLevelDraw) {
    OpenLevel(1, 7);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(TapAndWaitForTowers());
    Tower* tower = FindObjectOfType<TowersSpawner>()->Towers()[0].Get();
    // No release follows, so both static flags are still set when the scene is replaced.
    Touch(input::RawEvent::Kind::FingerDown, TapPointOf(*tower));  // held as the level ends
    ASSERT_TRUE(TowerSelector::IsEnabled);
    ASSERT_TRUE(TowerClickCatcher::Pressed);
    GameStatesManager::Instance->CallVictory();
    world.RequestSceneLoad(2);
    Frame();
    // Drops the finger still held from level 1, so the next tap begins as a fresh touch.
    input.Clear();

    EXPECT_FALSE(TowerSelector::IsEnabled);
    EXPECT_FALSE(TowerClickCatcher::Pressed);
    ASSERT_TRUE(TapAndWaitForTowers());
    const ClipCostHandler* budget = FindObjectOfType<ClipCostHandler>();
    ASSERT_NE(budget, nullptr);
    const float before = budget->CurrentPoints();
    Stroke({0.8f, 0.0f, 1.0f}, {0.8f, 0.0f, 3.0f});
    EXPECT_LT(budget->CurrentPoints(), before) << "the stroke carved";
}

// Tower taps run after path drawing in a frame; a touch that lands on a tower must still
// never carve: not when it opens the menu, not when it closes it, not when it drags off.
TEST_F(PlacementLevelTest, ATouchThatLandsOnATowerNeverCarves) {
    OpenLevel(1, 7);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(TapAndWaitForTowers());
    Tower* tower = FindObjectOfType<TowersSpawner>()->Towers()[0].Get();
    const ClipCostHandler* budget = FindObjectOfType<ClipCostHandler>();
    GameStatesManager* hub = GameStatesManager::Instance.Get();
    ASSERT_TRUE(budget && hub);

    // Carving would show in two places: the stage would move on to DrawingPath, or the budget
    // would fall. The points are compared exactly, since an untouched value cannot drift.
    const auto expectNothingCarved = [&](LevelStages stage, float points, const char* what) {
        EXPECT_EQ(hub->Stage(), stage) << what;
        EXPECT_EQ(budget->CurrentPoints(), points) << what;
    };
    const float full = budget->CurrentPoints();
    Tap(TapPointOf(*tower));
    expectNothingCarved(LevelStages::TowersSpawned, full, "the tap that opens the menu");
    Tap(TapPointOf(*tower));
    expectNothingCarved(LevelStages::TowersSpawned, full, "the tap that closes it");
    ASSERT_FALSE(TowerSelector::IsEnabled);

    // Once the road is under way too, and for a finger that drags off the tower.
    Stroke({0.8f, 0.0f, 1.0f}, {0.8f, 0.0f, 3.0f});
    ASSERT_EQ(hub->Stage(), LevelStages::DrawingPath);
    // The real stroke has used part of the budget, so the later checks need this new baseline
    // instead of the full one.
    const float drawn = budget->CurrentPoints();
    ASSERT_LT(drawn, full);
    Tap(TapPointOf(*tower));
    // The first tap opens the menu and the second closes it, so the drag below starts with the
    // menu closed.
    Tap(TapPointOf(*tower));
    expectNothingCarved(LevelStages::DrawingPath, drawn, "taps during the drawing");
    Touch(input::RawEvent::Kind::FingerDown, TapPointOf(*tower));
    // Eight moves of 25 pixels carry the finger 200 pixels up the screen, and it is released
    // there.
    for (int i = 1; i <= 8; ++i)
        Touch(input::RawEvent::Kind::FingerMove, TapPointOf(*tower) + Vector2{0.0f, 25.0f * static_cast<float>(i)});
    Touch(input::RawEvent::Kind::FingerUp, TapPointOf(*tower) + Vector2{0.0f, 200.0f});
    expectNothingCarved(LevelStages::DrawingPath, drawn, "a drag that starts on the tower");
}

}  // namespace
