/*
 * Checks what a tower shows the player: the ring that fills with its skill charge, the circle that
 * marks its range, and the sprite that mirrors the ring's fill. The fixture builds each display
 * from plain objects with linear curves, then the tests set a value, run a number of frames and
 * read the image, scale or colour that results. Since the displays animate over frames, a test
 * looks either partway through, where the value must lie strictly between its ends, or well after
 * the end, where it must be exact.
 */
#include <gtest/gtest.h>

#include "TowerTestKit.h"
#include "game/core/GameStatesManager.h"
#include "game/towers/ChargeRingSprite.h"
#include "game/towers/RadiusVisualizer.h"
#include "game/towers/TowerPictures.h"
#include "game/towers/TowerSkillProgressBar.h"
#include "platform/Pictures.h"
#include "platform/Time.h"

using namespace rollway;
using namespace rollway::towerkit;

namespace {

class TowerDisplaysTest : public TowerWorldTest {
protected:
    // Built inactive and then switched on, as a loaded scene wakes up with its fields set.
    TowerSkillProgressBar& MakeBar() {
        SceneObject& o = CreateObject("Charge Ring");
        o.SetActive(false);
        SceneObject& ring = CreateObject("Ring", &o.GetTransform());
        Image& image = ring.AddComponent<Image>();
        auto& bar = o.AddComponent<TowerSkillProgressBar>();
        bar._value = &image;
        // With a linear curve the fill moves in proportion to time, which the midway arithmetic in
        // the tests relies on.
        bar._fillingCurve = AnimationCurve::Linear01();
        o.SetActive(true);
        return bar;
    }
    RadiusVisualizer& MakeCircle() {
        SceneObject& o = CreateObject("Range Circle");
        SceneObject& picture = CreateObject("Circle", &o.GetTransform());
        auto& sprite = picture.AddComponent<SpriteRenderer>();
        sprite._onGround = true;
        // The alpha of 0.8 is the starting point of the wave fade, which has to be seen falling
        // below it.
        sprite._color = {1, 1, 1, 0.8f};
        auto& circle = o.AddComponent<RadiusVisualizer>();
        circle._rangeSprite = &sprite;
        circle._initRadiusCurve = AnimationCurve::Linear01();
        circle._disappearCurve = AnimationCurve::Linear01();
        return circle;
    }
    static float Fill(TowerSkillProgressBar& bar) { return bar._value->_fillAmount; }
};

TEST_F(TowerDisplaysTest, ChargeShowsWholeSegmentsAndFullSpins) {
    // A segment is 0.05 of the charge and only full ones count: 0.999 / 0.05 is 19.98, so 19
    // segments and a fill of 0.95. At exactly 0.05 the first segment must already count, and the
    // spin starts only with all 20.
    const struct {
        float charge;
        int segments;
        float fill;
        bool spinning;
    } cases[] = {
        {0.049f, 0, 0.0f, false},
        {0.05f, 1, 0.05f, false},
        {0.999f, 19, 0.95f, false},
        {1.0f, 20, 1.0f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "charge " << c.charge);
        TowerSkillProgressBar& bar = MakeBar();
        Frames(1);
        bar.SetValue(c.charge);
        Frames(30);  // past the fill animation
        EXPECT_EQ(bar.FullSegmentsCount(), c.segments);
        EXPECT_FLOAT_EQ(Fill(bar), c.fill);
        EXPECT_EQ(bar.IsRotating(), c.spinning);
        Destroy(bar.Object());
    }
}

TEST_F(TowerDisplaysTest, RingMovesOnlyOnANewSegmentAndAnimatesFromWhereItIs) {
    TowerSkillProgressBar& bar = MakeBar();
    bar._fillDurationPerSegment = 0.2f;
    Frames(1);
    bar.SetValue(0.06f);
    Frames(20);
    ASSERT_FLOAT_EQ(Fill(bar), 0.05f);
    // 0.06, 0.07 and 0.09 all lie between 0.05 and 0.1, so one full segment is shown throughout.
    bar.SetValue(0.07f);  // the same segment: nothing starts
    bar.SetValue(0.09f);
    Frames(1);
    EXPECT_FLOAT_EQ(Fill(bar), 0.05f);

    bar.SetValue(0.1f);
    Frames(6);  // halfway through the animation
    const float midway = Fill(bar);
    EXPECT_GT(midway, 0.05f);
    EXPECT_LT(midway, 0.1f);
    bar.SetValue(0.2f);  // restarts from where the ring is
    Frames(1);
    // One frame covers a tenth of the way from the midway fill to 0.2. From 0.075, for example,
    // that gives 0.0875, while a restart from the old goal of 0.1 would show 0.11.
    EXPECT_NEAR(Fill(bar), midway + (0.2f - midway) * 0.1f, 1e-6f);
    Frames(12);
    EXPECT_FLOAT_EQ(Fill(bar), 0.2f);
}

TEST_F(TowerDisplaysTest, ZeroDurationsEndOnTheirFirstFrameEvenWhilePaused) {
    TowerSkillProgressBar& bar = MakeBar();
    bar._fillDurationPerSegment = 0.0f;
    RadiusVisualizer& circle = MakeCircle();
    circle._initRadiusDuration = 0.0f;
    circle._disappearDuration = 0.0f;
    Frames(1);
    // With time stopped no elapsed time can ever build up, so a zero duration has to count as
    // finished without it.
    Time::SetTimeScale(0.0f);
    bar.SetValue(0.5f);
    circle.InitSwappedRadius(6.0f, 4.0f);
    Frames(2);  // the fill waits one frame before it moves
    // Compared exactly: the last step must set the goal itself and not a value close to it.
    EXPECT_EQ(Fill(bar), 0.5f);
    EXPECT_EQ(circle._previousRadius, 6.0f);
    // Set back because the scale belongs to the static Time and not to the objects of this test.
    Time::SetTimeScale(1.0f);
}

TEST_F(TowerDisplaysTest, EmptyingStepsDownToZeroAndStopsTheSpin) {
    TowerSkillProgressBar& bar = MakeBar();
    bar._fillDurationPerSegment = 0.04f;
    Frames(1);
    bar.SetValue(1.0f);
    Frames(5);
    bar.Deactivate(0.4f);
    Frames(1);
    // Emptying does not end the spin at once; it is still on after the first frame and is off once
    // the ring has reached zero.
    EXPECT_TRUE(bar.IsRotating());
    Frames(8);
    // Partway down the count lies between full and empty, which shows steps and not a single drop
    // to zero.
    EXPECT_LT(bar.FullSegmentsCount(), 20);
    EXPECT_GT(bar.FullSegmentsCount(), 0);
    Frames(20);
    EXPECT_EQ(bar.FullSegmentsCount(), 0);
    EXPECT_EQ(Fill(bar), 0.0f);
    EXPECT_FALSE(bar.IsRotating());
}

TEST_F(TowerDisplaysTest, CircleScaleFollowsTheRadius) {
    RadiusVisualizer& circle = MakeCircle();
    Transform& picture = circle._rangeSprite->GetTransform();
    circle.SetRadius(2.0f);
    // The scale is 1.65 * radius / 4, so a radius of 2 gives 0.825. Only x and z follow it, as the
    // circle lies flat on the ground.
    EXPECT_FLOAT_EQ(picture.LocalScale().x, 0.825f);
    EXPECT_FLOAT_EQ(picture.LocalScale().z, 0.825f);
    EXPECT_FLOAT_EQ(picture.LocalScale().y, 1.0f);
    // A scale that no radius in this test would produce, so any write by the next call would show.
    picture.SetLocalScale({9, 1, 9});
    circle.SetRadius(2.0f);  // the radius shown already: untouched
    EXPECT_EQ(picture.LocalScale().x, 9.0f);
}

TEST_F(TowerDisplaysTest, SwitchGrowsTheCircleOverItsDuration) {
    RadiusVisualizer& circle = MakeCircle();
    circle._initRadiusDuration = 0.5f;
    circle.SetRadius(4.0f);
    Frames(1);
    circle.InitSwappedRadius(6.0f, 4.0f);
    Frames(12);
    EXPECT_GT(circle._previousRadius, 4.0f);
    EXPECT_LT(circle._previousRadius, 6.0f);
    Frames(20);
    EXPECT_EQ(circle._previousRadius, 6.0f);
    // 1.65 * 6 / 4 = 2.475, the same rule as for a radius set directly.
    EXPECT_FLOAT_EQ(circle._rangeSprite->GetTransform().LocalScale().x, 1.65f * 6.0f / 4.0f);
}

TEST_F(TowerDisplaysTest, WaveStartFadesEveryCircleAndHidesIt) {
    GameStatesManager& states = CreateObject("States").AddComponent<GameStatesManager>();
    RadiusVisualizer& a = MakeCircle();
    RadiusVisualizer& b = MakeCircle();
    // Gives the circles a frame to start before the wave is announced.
    Frames(1);
    states.CallStartSpawnEnemies();
    Frames(25);
    for (RadiusVisualizer* c : {&a, &b}) {
        EXPECT_GT(c->_rangeSprite->_color.a, 0.0f);
        EXPECT_LT(c->_rangeSprite->_color.a, 0.8f);
        // Only the alpha may change in the fade; the colour itself stays.
        EXPECT_EQ(c->_rangeSprite->_color.r, 1.0f);
    }
    Frames(30);
    // At the end the picture's own object is switched off, so it is hidden and not merely
    // transparent.
    for (RadiusVisualizer* c : {&a, &b}) EXPECT_FALSE(c->_rangeSprite->Object().ActiveSelf());
}

TEST_F(TowerDisplaysTest, RingSpriteShowsTheFillToTheNearestStep) {
    TowerSkillProgressBar& bar = MakeBar();
    Image& image = *bar._value;
    auto& sprite = image.Object().AddComponent<SpriteRenderer>();
    auto& mirror = image.Object().AddComponent<ChargeRingSprite>();
    mirror._image = &image;
    mirror._sprite = &sprite;
    // Both pictures are looked up before a frame has run, so they must exist as soon as the
    // components are in place.
    EXPECT_TRUE(HasPicture(TowerPictures::kRangeCircle));
    EXPECT_TRUE(HasPicture(TowerPictures::ChargeRingName(TowerPictures::kChargeRingSteps)));
    // Written straight to the image, past the bar, so the sprite is shown to follow the image's
    // fill and not the bar's charge.
    image._fillAmount = 0.5f;
    Frames(1);
    EXPECT_EQ(sprite._picture, TowerPictures::ChargeRingName(TowerPictures::kChargeRingSteps / 2));
    image._fillAmount = 1.0f;
    Frames(1);
    EXPECT_EQ(sprite._picture, TowerPictures::ChargeRingName(TowerPictures::kChargeRingSteps));
}

}  // namespace
