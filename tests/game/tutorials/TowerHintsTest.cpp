// The pointers at towers in the real level scenes: the switch hint, which blocks drawing
// until the tower selector opens, and the skill hint with its later reminders.
#include <gtest/gtest.h>

#include <ostream>
#include <set>

#include "TutorialsKit.h"
#include "game/dice/TowerSelector.h"
#include "game/dice/TowersRerollButton.h"
#include "game/ui/presentation/CustomButton.h"

namespace rollway::tutorialskit {
namespace {

class TowerHintsTest : public TutorialsSession {
protected:
    TowerClickTutorial& SwitchPointers() { return *Tutorials()._towerSwitchTutorial; }
    TowerClickTutorial& SkillPointers() { return *Tutorials()._towerSkillTutorial; }
    static const SkillHintPointer* ShownPointer(const TowerClickTutorial& pointers) {
        for (const auto& p : pointers.HintPointers())
            if (p->Activated()) return p.Get();
        return nullptr;
    }
    // Whether the pointer stands where the player sees one of the built towers.
    bool PointsAtATower(const SkillHintPointer& pointer) {
        for (const Ref<Tower>& t : Towers())
            if (t && Vector2::Distance(ScreenOfPointer(pointer), ScreenOfTower(*t)) < 2.0f) return true;
        return false;
    }
    void Charge(Tower& tower) {
        for (int i = 0; i < 1000 && !tower.SkillIsReady(); ++i) tower.IcreaseSkillProgress(UnitType{});
        ASSERT_TRUE(tower.SkillIsReady());
    }
    void PressReroll() {
        const auto* reroll = FindObjectOfType<TowersRerollButton>();
        ASSERT_NE(reroll, nullptr);
        Tap(reroll->_button->GetComponent<RectTransform>()->ScreenRectangle().Center());
        ASSERT_EQ(GameStatesManager::Instance->Stage(), LevelStages::TowersRolling) << "the reroll did not take";
    }
    static constexpr float kFade = 0.5f;  // seconds for a hint to fade out
};

// Level 2 opens the ballista next to the first two kinds: the player who can draw is
// shown that a tower can be switched, and draws only after opening the selector.
TEST_F(TowerHintsTest, TheSwitchHintBlocksDrawingUntilTheSelectorOpensAndComesBackAfterAReroll) {
    WriteRecord({.FirstDrawPassed = true});
    OpenTheGameAt(2, 7);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(TapAndWaitForTowers());
    Frame();
    EXPECT_TRUE(TutorialsManager::DrawingBlocked);
    EXPECT_TRUE(TitleShows(Tutorials()._towerSwitchHint));
    ASSERT_EQ(ShownPointers(SwitchPointers()), 1);
    EXPECT_TRUE(PointsAtATower(*ShownPointer(SwitchPointers())));
    EXPECT_FALSE(StrokeCarves());

    // New dice: the hint goes with the old towers; drawing stays blocked meanwhile.
    Seconds(1.0f);
    PressReroll();
    if (HasFatalFailure()) return;
    Seconds(kFade);
    EXPECT_EQ(ShownPointers(SwitchPointers()), 0);
    EXPECT_FALSE(Title().ActiveSelf());
    EXPECT_TRUE(TutorialsManager::DrawingBlocked);
    ASSERT_TRUE(WaitForStage(LevelStages::TowersSpawned));
    Frame();
    EXPECT_TRUE(TitleShows(Tutorials()._towerSwitchHint));
    ASSERT_EQ(ShownPointers(SwitchPointers()), 1);
    const SkillHintPointer& pointer = *ShownPointer(SwitchPointers());
    EXPECT_TRUE(PointsAtATower(pointer));
    EXPECT_TRUE(TutorialsManager::DrawingBlocked);
    EXPECT_FALSE(StrokeCarves());
    EXPECT_FALSE(SavedRecord().FirstTowerSwitchPassed);

    // The tower pointed at opens the selector: the hint is passed and drawing is free.
    const Tower* pointed = nullptr;
    for (const Ref<Tower>& t : Towers())
        if (t && Vector2::Distance(ScreenOfPointer(pointer), ScreenOfTower(*t)) < 2.0f) pointed = t.Get();
    ASSERT_NE(pointed, nullptr);
    Tap(TapPointOf(*pointed));
    ASSERT_TRUE(TowerSelector::IsEnabled);
    EXPECT_FALSE(TutorialsManager::DrawingBlocked);
    Seconds(kFade);
    EXPECT_EQ(ShownPointers(SwitchPointers()), 0);
    EXPECT_FALSE(Title().ActiveSelf());
    EXPECT_TRUE(SavedRecord().FirstTowerSwitchPassed);
    EXPECT_TRUE(SavedRecord().FirstDrawPassed);
    FindObjectOfType<TowerSelector>()->HideElements(true);
    EXPECT_TRUE(StrokeCarves());
}

struct NoSwitchHintCase {
    const char* name;
    int level;
    JsonTutorialData record;
    friend void PrintTo(const NoSwitchHintCase& c, std::ostream* os) { *os << c.name; }
};
class NoSwitchHintTest : public TowerHintsTest, public ::testing::WithParamInterface<NoSwitchHintCase> {};

// No switch hint, no block, and opening the selector leaves the record as it was: where
// only the first tier of kinds is open, and once the hint has been passed.
TEST_P(NoSwitchHintTest, DrawingIsFreeAndTheSelectorLeavesTheRecordAlone) {
    WriteRecord(GetParam().record);
    OpenTheGameAt(GetParam().level, 7);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(TapAndWaitForTowers());
    Frame();
    EXPECT_FALSE(TutorialsManager::DrawingBlocked);
    EXPECT_EQ(ShownPointers(SwitchPointers()), 0);
    EXPECT_FALSE(Title().ActiveSelf());

    const auto before = RecordText();
    Tap(TapPointOf(*Towers()[0]));
    ASSERT_TRUE(TowerSelector::IsEnabled);
    Frame(10);
    EXPECT_EQ(RecordText(), before);
    FindObjectOfType<TowerSelector>()->HideElements(true);
    EXPECT_TRUE(StrokeCarves());
}

INSTANTIATE_TEST_SUITE_P(Levels, NoSwitchHintTest,
                         ::testing::Values(NoSwitchHintCase{"OneTierAtLevel1", 1, {.FirstDrawPassed = true}},
                                           NoSwitchHintCase{"SwitchLearned", 2,
                                                            {.FirstDrawPassed = true, .FirstTowerSwitchPassed = true}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TowerHintsTest, OnlyTheFirstChargedTowerOfALevelGetsTheSkillPointer) {
    OpenLevel(1, 7);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(TapAndWaitForTowers());
    ASSERT_GE(Towers().size(), 2u);
    Tower& first = *Towers()[0];
    Tower& second = *Towers()[1];
    Charge(first);
    Frame();
    EXPECT_TRUE(TitleShows(Tutorials()._towerSkillHint));
    ASSERT_EQ(ShownPointers(SkillPointers()), 1);
    const SkillHintPointer& pointer = *ShownPointer(SkillPointers());
    EXPECT_LT(Vector2::Distance(ScreenOfPointer(pointer), ScreenOfTower(first)), 2.0f);
    Charge(second);
    Seconds(1.0f);
    EXPECT_EQ(ShownPointers(SkillPointers()), 1);
    EXPECT_LT(Vector2::Distance(ScreenOfPointer(pointer), ScreenOfTower(first)), 2.0f);

    // The level is won: the pointer and its title leave the end menu alone.
    GameStatesManager::Instance->CallVictory();
    Seconds(kFade);
    EXPECT_EQ(ShownPointers(SkillPointers()), 0);
    EXPECT_FALSE(Title().ActiveSelf());
}

// Firing the first skill passes the hint; from then on a charged tower waits the common
// delay and asks for a reminder pointer.
TEST_F(TowerHintsTest, TheFirstFiredSkillPassesTheSkillHintAndLaterChargesGetDelayedReminders) {
    OpenLevel(1, 7);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(TapAndWaitForTowers());
    ASSERT_GE(Towers().size(), 2u);
    Charge(*Towers()[0]);
    Frame();
    ASSERT_EQ(ShownPointers(SkillPointers()), 1);
    Tutorials().CompleteTowerSkillTutorial();  // what a tower does when its skill fires
    Seconds(kFade);
    EXPECT_EQ(ShownPointers(SkillPointers()), 0);
    EXPECT_FALSE(Title().ActiveSelf());
    EXPECT_TRUE(SavedRecord().FirstTowerSkillPassed);

    Tower& later = *Towers()[1];
    Charge(later);
    const float delay = Tutorials().CommonSkillHintDelay();
    ASSERT_GT(delay, 0.5f);
    Seconds(delay - 0.2f);
    EXPECT_EQ(ShownPointers(SkillPointers()), 0);
    EXPECT_FALSE(Title().ActiveSelf()) << "a reminder has no title";
    Seconds(0.4f);
    ASSERT_EQ(ShownPointers(SkillPointers()), 1);
    EXPECT_LT(Vector2::Distance(ScreenOfPointer(*ShownPointer(SkillPointers())), ScreenOfTower(later)), 2.0f);
}

TEST_F(TowerHintsTest, WithEveryPointerBusyTheFirstIsMovedToTheNewTower) {
    OpenLevel(1, 7);
    ASSERT_FALSE(HasFatalFailure());
    TowerClickTutorial& pointers = SkillPointers();
    const size_t count = pointers.HintPointers().size();
    ASSERT_GE(count, 2u);
    std::set<const SkillHintPointer*> used;
    for (size_t i = 0; i < count; ++i)
        used.insert(Tutorials().GetSkillHint({1.0f + 2.0f * static_cast<float>(i), 0.0f, 4.0f}));
    EXPECT_EQ(used.size(), count);
    EXPECT_EQ(ShownPointers(pointers), static_cast<int>(count));

    const Vector3 another{4.5f, 0.0f, 12.0f};
    SkillHintPointer* reused = Tutorials().GetSkillHint(another);
    EXPECT_EQ(reused, pointers.HintPointers()[0].Get());
    Frame();
    EXPECT_LT(Vector2::Distance(ScreenOfPointer(*reused), ScreenOf(another)), 2.0f);
    EXPECT_EQ(ShownPointers(pointers), static_cast<int>(count));
    // A pointer still fading out counts as busy; a gone one is free again.
    pointers.StopShowing(pointers.HintPointers()[1].Get());
    EXPECT_NE(Tutorials().GetSkillHint(another), pointers.HintPointers()[1].Get());
    Seconds(kFade);
    EXPECT_EQ(Tutorials().GetSkillHint(another), pointers.HintPointers()[1].Get());
    // One shown and hidden again in the same frame is free at once.
    pointers.StopShowing(pointers.HintPointers()[1].Get());
    Frame();
    EXPECT_FALSE(pointers.HintPointers()[1]->Activated());
}

}  // namespace
}  // namespace rollway::tutorialskit
