// The heads-up hit-point bar built in code, with a linear trail so its values can be read
// off: the main fill drops at once, the trailing fill and the number follow.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/scene/World.h"
#include "game/ui/hud/PlayerHitPointsBar.h"
#include "game/ui/presentation/GraphicAlphaController.h"
#include "platform/Time.h"

using namespace rollway;

namespace {

constexpr float kDt = 0.125f;  // exact in binary

class PlayerHitPointsBarTest : public ::testing::Test {
protected:
    // The world owns the objects that CreateObject makes; the pointers below only borrow them.
    World world;
    PlayerHitPointsBar* bar = nullptr;
    GraphicAlphaController* fade = nullptr;

    void SetUp() override {
        SceneObject& o = CreateObject("bar");
        // The object starts inactive, as the bar is before the first hit, so the tests can see
        // SetValue switch it on.
        o.SetActive(false);
        bar = &o.AddComponent<PlayerHitPointsBar>();
        Image& back = o.AddComponent<Image>();
        fade = &o.AddComponent<GraphicAlphaController>();
        fade->_graphics = {&back};
        fade->_appearingDuration = 0.25f;
        fade->_disappearingDuration = 0.25f;
        UIElement& uie = o.AddComponent<UIElement>();
        uie._appearers = {fade};
        bar->_uie = &uie;
        bar->_substrateBar = &CreateObject("substrate", &o.GetTransform()).AddComponent<Image>();
        bar->_mainBar = &CreateObject("main", &o.GetTransform()).AddComponent<Image>();
        bar->_textValue = &CreateObject("label", &o.GetTransform()).AddComponent<Text>();
        // Called last, when every part the bar draws with is wired. With a maximum of 10, one hit
        // point is a tenth of the fill.
        bar->Initialize(10);
    }
    // The time scale is shared by the process, so a test that paused would otherwise leave the
    // next one paused.
    void TearDown() override { Time::SetTimeScale(1.0f); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(kDt);
    }
    float Main() const { return bar->_mainBar->_fillAmount; }
    float Trail() const { return bar->_substrateBar->_fillAmount; }
    std::string Number() const { return bar->_textValue->GetText(); }
    // Frames of the hide timer plus the fade.
    int HideFrames() const { return static_cast<int>((bar->_disableBarDelay + fade->_disappearingDuration) / kDt); }
};

TEST_F(PlayerHitPointsBarTest, TrailAndNumberFollowAHitAtTheirOwnPace) {
    bar->SetValue(7);
    EXPECT_TRUE(bar->Object().ActiveSelf());
    EXPECT_FLOAT_EQ(Main(), 0.7f);
    EXPECT_FLOAT_EQ(Trail(), 1.0f);
    // 30 % of the bar at 0.05 s per percent: 1.5 s. Halfway at 0.75 s.
    Frames(6);
    EXPECT_NEAR(Trail(), 0.85f, 1e-5f);
    EXPECT_EQ(Number(), "8");  // 10 - 1.5, truncated
    EXPECT_EQ(bar->CurrentHP(), 8);
    // Twelve frames of 0.125 s make exactly 1.5 s. The trail need only be close here; the exact
    // end values are checked one frame later.
    Frames(6);
    EXPECT_NEAR(Trail(), 0.7f, 1e-5f);
    Frames(1);  // within a frame of 1.5 s
    EXPECT_FLOAT_EQ(Trail(), 0.7f);
    EXPECT_EQ(Number(), "7");
    EXPECT_FALSE(bar->Trailing());
    EXPECT_FLOAT_EQ(Main(), 0.7f);
}

TEST_F(PlayerHitPointsBarTest, ASecondHitTrailsOnFromWhereTheFirstHadGot) {
    bar->SetValue(7);
    Frames(6);  // trail 0.85, number 8
    bar->SetValue(5);
    EXPECT_FLOAT_EQ(Main(), 0.5f);
    // 35 % left to trail: 1.75 s, halfway after 0.875 s.
    Frames(7);
    // Half of the remaining 0.35 is gone: 0.85 - 0.175 = 0.675. The number likewise counts on from
    // the 8 on show and not from the maximum.
    EXPECT_NEAR(Trail(), 0.675f, 1e-5f);
    EXPECT_EQ(Number(), "6");  // 8 - 1.5, truncated
    // Fifteen frames since the second hit make 1.875 s, just past the 1.75 s the trail needs.
    Frames(8);
    EXPECT_FLOAT_EQ(Trail(), 0.5f);
    EXPECT_EQ(Number(), "5");
}

TEST_F(PlayerHitPointsBarTest, ZeroTrailTimeEndsOnTheFirstFrameEvenWhilePaused) {
    bar->_substrateDurationPerPercent = 0.0f;
    // With no game time passing, the trail cannot end by waiting. A duration of 0 has to finish it
    // outright, without dividing by that duration.
    Time::SetTimeScale(0.0f);
    bar->SetValue(4);
    Frames(1);
    EXPECT_FLOAT_EQ(Trail(), 0.4f);
    EXPECT_EQ(Number(), "4");
}

TEST_F(PlayerHitPointsBarTest, ZeroMaximumGivesAnEmptyBarNotNaN) {
    // Replaces the maximum of 10 from SetUp. The fill is value over maximum, and 0 / 0 would be
    // NaN, so the bar must settle on 0.
    bar->Initialize(0);
    bar->SetValue(0);
    Frames(2);
    EXPECT_EQ(Main(), 0.0f);
    EXPECT_FALSE(std::isnan(Trail()));
    EXPECT_EQ(Number(), "0");
}

TEST_F(PlayerHitPointsBarTest, HidesAfterTheLastHitInGameTimeSoAPauseKeepsItUp) {
    bar->SetValue(9);
    Time::SetTimeScale(0.0f);
    // More frames than hiding takes, yet none of them counts while the scale is 0. That is why the
    // full HideFrames are waited for again after the pause.
    Frames(HideFrames() + 4);
    EXPECT_TRUE(bar->Object().ActiveSelf());
    Time::SetTimeScale(1.0f);
    Frames(HideFrames() + 1);
    EXPECT_FALSE(bar->Object().ActiveSelf());
    // The next hit shows it again.
    bar->SetValue(8);
    EXPECT_TRUE(bar->Object().ActiveSelf());
}

TEST_F(PlayerHitPointsBarTest, AHitWhileTheBarFadesOutBringsItBack) {
    bar->SetValue(9);
    // One frame past the hide delay the fade has begun but not ended, as it takes 0.25 s, or two
    // frames. The object is still active and its alpha is below 1.
    Frames(static_cast<int>(bar->_disableBarDelay / kDt) + 1);
    ASSERT_TRUE(bar->Object().ActiveSelf());
    ASSERT_LT(bar->Object().GetComponent<Image>()->_color.a, 1.0f) << "fading out";
    bar->SetValue(8);
    // Four frames are twice the length of the fade, so a fade that was still running would have
    // switched the object off by now.
    Frames(static_cast<int>(fade->_disappearingDuration / kDt) + 2);
    EXPECT_TRUE(bar->Object().ActiveSelf());
    EXPECT_FLOAT_EQ(bar->Object().GetComponent<Image>()->_color.a, 1.0f);
    EXPECT_EQ(Number(), "8");
}

}  // namespace
