// The hints before the first throw and before the first road, in the real level scenes.
#include <gtest/gtest.h>

#include "TutorialsKit.h"
#include "game/tutorials/TutorialShowingWithDisappear.h"
#include "platform/UI.h"

namespace rollway::tutorialskit {
namespace {

class FirstStepsHintsTest : public TutorialsSession {
protected:
    SceneObject& Hand() { return Tutorials()._firstTapTutorial->_animation->Object(); }
    Vector2 HandPosition() { return Hand().GetComponent<RectTransform>()->_anchoredPosition; }
};

// A hint over the board that caught pointers would swallow the first tap, the strokes
// and the taps on towers.
TEST_F(FirstStepsHintsTest, NoHintCatchesAFinger) {
    OpenLevel(1, 7);
    ASSERT_FALSE(HasFatalFailure());
    SceneObject* hints = RootNamed("Level Tutorials");
    ASSERT_NE(hints, nullptr);
    const auto graphics = hints->GetComponentsInChildren<Graphic>(true);
    ASSERT_FALSE(graphics.empty());
    for (const Graphic* g : graphics) EXPECT_FALSE(g->_raycastTarget) << g->Object().Path();
}

TEST_F(FirstStepsHintsTest, TheHandTapsAtNewPlacesUntilTheThrowThenFinishesItsTapAndGoes) {
    OpenLevel(1, 7);
    ASSERT_FALSE(HasFatalFailure());
    SceneObject& throwTitle = Tutorials()._firstTapTitleAppearer->Object();
    EXPECT_TRUE(throwTitle.ActiveSelf());
    // It waits a second, then taps for one loop and vanishes, to come back elsewhere.
    Seconds(0.9f);
    EXPECT_FALSE(Hand().ActiveSelf());
    Seconds(0.2f);
    ASSERT_TRUE(Hand().ActiveSelf());
    const Vector2 first = HandPosition();
    const RectTransform& area = *Tutorials()._firstTapTutorial->_rectangle;
    EXPECT_LE(std::fabs(first.x), area._sizeDelta.x * 0.5f);
    EXPECT_LE(std::fabs(first.y), area._sizeDelta.y * 0.5f);
    Seconds(Tutorials()._firstTapTutorial->_animation->LoopDuration());
    EXPECT_FALSE(Hand().ActiveSelf());
    Seconds(1.0f);
    ASSERT_TRUE(Hand().ActiveSelf());
    EXPECT_NE(HandPosition(), first);

    // Thrown in the middle of a tap: the tap plays to its end, then the hand is gone.
    Seconds(0.3f);
    Tap({540.0f, 960.0f});
    ASSERT_NE(GameStatesManager::Instance->Stage(), LevelStages::LevelStart) << "the first tap threw nothing";
    EXPECT_TRUE(Hand().ActiveSelf());
    Seconds(1.2f);
    EXPECT_FALSE(Hand().ActiveSelf());
    EXPECT_FALSE(throwTitle.ActiveSelf());
    Seconds(3.0f);
    EXPECT_FALSE(Hand().ActiveSelf());
}

TEST_F(FirstStepsHintsTest, AFreshPlayerIsAskedToDrawUntilAStrokeCarvesAndTheRecordKeepsIt) {
    OpenLevel(1, 7);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(TapAndWaitForTowers());
    Frame();
    EXPECT_TRUE(TitleShows(Tutorials()._firstDrawHint));
    SceneObject& animation = Tutorials()._firstDrawAnimationAppearer->Object();
    EXPECT_TRUE(animation.ActiveSelf());
    EXPECT_FALSE(TutorialsManager::DrawingBlocked);

    // The finger goes down: the animation goes, the title stays until the finger is up.
    Touch(input::RawEvent::Kind::FingerDown, ScreenOf({4.5f, 0.0f, 16.6f}));
    Touch(input::RawEvent::Kind::FingerMove, ScreenOf({4.5f, 0.0f, 15.0f}));
    Seconds(0.5f);
    EXPECT_FALSE(animation.ActiveSelf());
    EXPECT_TRUE(TitleShows(Tutorials()._firstDrawHint));
    EXPECT_FALSE(GameProgressManager::Instance->TutorialData().FirstDrawPassed);
    EXPECT_FALSE(RecordText().has_value()) << "nothing passed yet, nothing written";
    Touch(input::RawEvent::Kind::FingerUp, ScreenOf({4.5f, 0.0f, 15.0f}));
    Seconds(0.5f);
    EXPECT_FALSE(Title().ActiveSelf());
    EXPECT_TRUE(SavedRecord().FirstDrawPassed);
    EXPECT_TRUE(GameProgressManager::Instance->TutorialData().FirstDrawPassed);
    EXPECT_FALSE(SavedRecord().FirstTowerSwitchPassed);
    EXPECT_FALSE(SavedRecord().FirstTowerSkillPassed);
}

// Every failure restarts the message, so it always stays its full time after the latest.
TEST_F(FirstStepsHintsTest, TheFailedDrawingMessageStaysItsFullDurationAfterTheLatestFailure) {
    OpenLevel(1, 7);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(TapAndWaitForTowers());
    const float duration = Tutorials()._drawFailedMessageShowingDuration;
    ASSERT_GT(duration, 1.0f);
    GameStatesManager& hub = *GameStatesManager::Instance;
    hub.CallPathDrawingFailed();
    Frame();
    EXPECT_TRUE(TitleShows(Tutorials()._failedDrawHint));
    Seconds(duration - 1.0f);
    hub.CallPathDrawingFailed();
    Seconds(duration - 0.1f);
    EXPECT_TRUE(TitleShows(Tutorials()._failedDrawHint)) << "hidden by the first failure's timer";
    Seconds(0.1f + Tutorials()._titleDisappearer->DisappearingDuration() + 0.1f);
    EXPECT_FALSE(Title().ActiveSelf());
}

}  // namespace
}  // namespace rollway::tutorialskit
