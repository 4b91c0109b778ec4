// What a unit shows when hurt and when it dies: the hit-point bar, the blotch, the dropped
// weapons, and the body projectiles hit.
#include <gtest/gtest.h>

#include <cmath>

#include "UnitsTestKit.h"
#include "game/units/BarFillSprite.h"
#include "game/units/UnitProjectileCatcher.h"
#include "platform/Pictures.h"

namespace rollway::unitstest {
namespace {

// Builds a hidden hit-point bar by hand under a unit: two filled images, and a scale controller
// that shows and hides it in 0.1 s, short enough for the waits below to leave room for it.
class HitPointsBarTest : public UnitsWorldTest {
protected:
    void SetUp() override {
        UnitsWorldTest::SetUp();
        SceneObject& holder = CreateObject("Unit");
        SceneObject& o = CreateObject("HP Bar", &holder.GetTransform());
        o.SetActive(false);
        bar = &o.AddComponent<UnitHitPointsBar>();
        auto& scale = o.AddComponent<ScaleController>();
        scale._appearingDuration = 0.1f;
        scale._disappearingDuration = 0.1f;
        auto& uie = o.AddComponent<UIElement>();
        uie._appearers.emplace_back(&scale);
        bar->_uie = &uie;
        bar->_mainBar = &CreateObject("Main", &o.GetTransform()).AddComponent<Image>();
        bar->_substrateBar = &CreateObject("Substrate", &o.GetTransform()).AddComponent<Image>();
    }
    float Main() const { return bar->_mainBar->_fillAmount; }
    float Substrate() const { return bar->_substrateBar->_fillAmount; }
    // Seconds until the trailing bar stands on the main bar.
    float TrailTime(float limit = 5.0f) {
        float t = 0;
        // Exact float comparison works because the trail ends by standing on the main bar's own
        // value. If it never gets there, the limit ends the loop and the time returned fails the
        // caller's check.
        while (Substrate() != Main() && t < limit) {
            world.Frame(kFrame);
            t += kFrame;
        }
        return t;
    }
    UnitHitPointsBar* bar = nullptr;
};

TEST_F(HitPointsBarTest, ShowsOnTheFirstHitAndTrailsThirtyPercentInThreeQuartersOfASecond) {
    bar->SetValue(0.7f);
    EXPECT_TRUE(bar->Object().ActiveSelf());
    EXPECT_FLOAT_EQ(Main(), 0.7f);
    EXPECT_EQ(Substrate(), 1.0f);
    const float t = TrailTime();
    // The trail covers 0.01 of the bar in 0.025 s, so 0.3 takes 30 * 0.025 = 0.75 s. TrailTime
    // counts whole frames, hence a tolerance of just over one frame.
    EXPECT_NEAR(t, 0.75f, kFrame * 1.01f);
    EXPECT_EQ(Substrate(), Main());
}

TEST_F(HitPointsBarTest, ASecondHitTrailsOnFromWhereTheTrailingBarStands) {
    bar->SetValue(0.7f);
    for (int i = 0; i < 20; ++i) world.Frame(kFrame);
    const float standing = Substrate();
    ASSERT_LT(standing, 1.0f);
    ASSERT_GT(standing, 0.7f);
    bar->SetValue(0.5f);
    EXPECT_EQ(Substrate(), standing);
    // The time depends on the distance left, not on the size of the hit: from 0.86, say, 0.36 is
    // 36 steps of 0.025 s, or 0.9 s.
    const float expected = 0.025f * ((standing - 0.5f) / 0.01f);
    EXPECT_NEAR(TrailTime(), expected, kFrame * 1.01f);
}

TEST_F(HitPointsBarTest, AHitThatChangesNothingEndsAtOnceEvenWhilePaused) {
    bar->SetValue(0.6f);
    TrailTime();
    Time::SetTimeScale(0.0f);
    // The bars already stand together, so the distance and the duration are both zero. Dividing
    // one by the other would give NaN, and a wait in game time would never end at time scale 0.
    bar->SetValue(0.6f);
    world.Frame(kFrame);
    world.Frame(kFrame);
    EXPECT_EQ(Substrate(), 0.6f);
    EXPECT_FALSE(std::isnan(Substrate()));
}

TEST_F(HitPointsBarTest, HidesFourSecondsAfterTheLastHitInGameTime) {
    bar->SetValue(0.9f);
    Run(3.0f);
    bar->SetValue(0.8f);
    // This is 6.5 s after the first hit but 3.5 s after the second, so a wait counted from the
    // first would have hidden the bar by now.
    Run(3.5f);
    EXPECT_TRUE(bar->Object().ActiveSelf()) << "the second hit restarted the wait";
    Time::SetTimeScale(0.0f);
    Run(5.0f);
    EXPECT_TRUE(bar->Object().ActiveSelf()) << "the wait stands still while paused";
    Time::SetTimeScale(1.0f);
    // 3.5 + 1.0 = 4.5 s of game time since the last hit, past the four seconds plus 0.1 s of
    // shrinking.
    Run(1.0f);
    EXPECT_FALSE(bar->Object().ActiveSelf());
}

TEST_F(HitPointsBarTest, RestoreRefillsAndHidesButOnlyOnceUsed) {
    // Written straight to the image, past SetValue, so the bar still counts as unused and a refill
    // would show as 1.
    bar->_mainBar->_fillAmount = 0.3f;
    bar->Restore();
    EXPECT_EQ(Main(), 0.3f) << "never used: left as it is";
    bar->SetValue(0.4f);
    world.Frame(kFrame);
    bar->Restore();
    EXPECT_EQ(Main(), 1.0f);
    EXPECT_EQ(Substrate(), 1.0f);
    EXPECT_FALSE(bar->Object().ActiveSelf());
    Run(1.0f);
    EXPECT_EQ(Substrate(), 1.0f) << "the trail was stopped";
}

TEST_F(HitPointsBarTest, TheWorldBarDrawsTheFillFromItsLeftEnd) {
    SceneObject& main = bar->_mainBar->Object();
    auto& sprite = main.AddComponent<SpriteRenderer>();
    auto& fill = main.AddComponent<BarFillSprite>();
    fill._image = bar->_mainBar;
    fill._sprite = &sprite;
    fill._width = 0.8f;
    bar->SetValue(0.25f);
    // SetValue changes the image at once; the sprite takes its width and place from the image when
    // a frame runs.
    world.Frame(kFrame);
    EXPECT_FLOAT_EQ(sprite._size.x, 0.2f);
    // Centre 0.3 left of the bar's middle: the left end stays at -0.4.
    EXPECT_FLOAT_EQ(main.GetTransform().LocalPosition().x - 0.5f * sprite._size.x, -0.4f);
    bar->SetValue(1.0f);
    world.Frame(kFrame);
    EXPECT_FLOAT_EQ(sprite._size.x, 0.8f);
    EXPECT_FLOAT_EQ(main.GetTransform().LocalPosition().x, 0.0f);
}

// The starting values matter: a scale of 0.8 lets a test tell multiplying from overwriting, and an
// alpha of 0.9 tells restoring it from resetting it to 1.
class BlotchTest : public UnitsWorldTest {
protected:
    void SetUp() override {
        UnitsWorldTest::SetUp();
        SceneObject& o = CreateObject("Blotch");
        o.GetTransform().SetLocalScale({0.8f, 1.0f, 0.8f});
        o.SetActive(false);
        blotch = &o.AddComponent<UnitBlotchController>();
        sprite = &o.AddComponent<SpriteRenderer>();
        sprite->_color.a = 0.9f;
        blotch->_spriteRenderer = sprite;
    }
    UnitBlotchController* blotch = nullptr;
    SpriteRenderer* sprite = nullptr;
};

TEST_F(BlotchTest, LiesWhereTheUnitDiedScaledAndTurnedAtRandom) {
    blotch->Enable(2.0f, {3, kFloorY, 4});
    const Transform& t = blotch->GetTransform();
    EXPECT_TRUE(blotch->Object().ActiveSelf());
    EXPECT_EQ(t.Position(), (Vector3{3, kFloorY, 4}));
    EXPECT_EQ(t.LocalScale(), (Vector3{1.6f, 2.0f, 1.6f}));
    // The turn is about the vertical axis alone, so the blotch stays flat on the floor; the y
    // angle is random and left unchecked.
    const Vector3 euler = t.LocalEulerAngles();
    EXPECT_NEAR(euler.x, 0.0f, 1e-3f);
    EXPECT_NEAR(euler.z, 0.0f, 1e-3f);
}

TEST_F(BlotchTest, DelayInGameTimeFadeInRealTimeThenBackToThePool) {
    blotch->Enable(1.0f, {});
    Time::SetTimeScale(0.0f);
    Run(5.0f);
    EXPECT_EQ(sprite->_color.a, 0.9f) << "the delay stands still while paused";
    Time::SetTimeScale(1.0f);
    // Three seconds of delay, plus one frame to let the fade begin before time is stopped again.
    Run(3.0f + kFrame);
    Time::SetTimeScale(0.0f);
    Run(0.5f);
    EXPECT_LT(sprite->_color.a, 0.9f * 0.6f) << "the fade goes on while paused";
    EXPECT_GT(sprite->_color.a, 0.0f);
    // 0.5 + 0.6 = 1.1 s is enough to finish the fade. The object is then switched off and its
    // alpha put back, or the next use would start invisible.
    Run(0.6f);
    EXPECT_FALSE(blotch->Object().ActiveSelf());
    EXPECT_EQ(sprite->_color.a, 0.9f) << "ready for reuse";
}

TEST(BlotchPicturesTest, SplashesInsideThePictureDifferentPerVariant) {
    const BlotchPicture a = MakeBlotchPicture(0, 64), b = MakeBlotchPicture(1, 64);
    ASSERT_EQ(a.rgba.size(), 64u * 64u * 4u);
    EXPECT_EQ(a.rgba, MakeBlotchPicture(0, 64).rgba) << "the same every time";
    // Variants wrap around: an index equal to the count gives the first picture again.
    EXPECT_EQ(a.rgba, MakeBlotchPicture(kBlotchPictureCount, 64).rgba);
    EXPECT_NE(a.rgba, b.rgba);
    EXPECT_EQ(a.Alpha(32, 32), 255);
    for (int i = 0; i < 64; ++i) {
        EXPECT_EQ(a.Alpha(i, 0), 0);
        EXPECT_EQ(a.Alpha(0, i), 0);
        EXPECT_EQ(a.Alpha(63, i), 0);
        EXPECT_EQ(a.Alpha(i, 63), 0);
    }
    EXPECT_EQ(BlotchPictureName(2), "unit_blotch_2");
    EnsureBlotchPicturesRegistered();
    for (int i = 0; i < kBlotchPictureCount; ++i) EXPECT_TRUE(HasPicture(BlotchPictureName(i)));
}

// The weapon starts inactive and kinematic, so physics does not move it until Drop sets the body
// free.
class DroppedWeaponTest : public UnitsWorldTest {
protected:
    void SetUp() override {
        UnitsWorldTest::SetUp();
        SceneObject& o = CreateObject("Sword");
        o.SetActive(false);
        weapon = &o.AddComponent<DisappearingWeapon>();
        body = &o.AddComponent<Rigidbody>();
        body->_isKinematic = true;
        weapon->_rigidbody = body;
    }
    DisappearingWeapon* weapon = nullptr;
    Rigidbody* body = nullptr;
};

TEST_F(DroppedWeaponTest, FallsFreeAndSinksEvenWhenItNeverComesToRest) {
    // Nothing to land on: the body keeps falling and never sleeps.
    weapon->Drop({0, 1, 0}, Quaternion::Identity(), {2, 2, 2});
    EXPECT_TRUE(weapon->Object().ActiveSelf());
    EXPECT_FALSE(body->IsKinematic());
    EXPECT_EQ(weapon->GetTransform().LocalScale(), (Vector3{2, 2, 2}));
    Run(9.5f);
    EXPECT_TRUE(weapon->Object().ActiveSelf());
    EXPECT_FALSE(body->IsKinematic());
    // 9.5 + 1.0 = 10.5 s passes the ten-second limit on waiting for the body to come to rest.
    Run(1.0f);
    EXPECT_TRUE(body->IsKinematic()) << "sinking after ten seconds of waiting";
    Run(3.0f);
    EXPECT_FALSE(weapon->Object().ActiveSelf());
}

TEST_F(DroppedWeaponTest, SinksToItsDepthOnceAtRest) {
    SceneObject& ground = CreateObject("Ground");
    ground.GetTransform().SetPosition({0, -1, 0});
    ground.AddComponent<BoxCollider>()._size = {10, 1, 10};
    weapon->Drop({0, 0, 0}, Quaternion::Identity(), {1, 1, 1});
    float t = 0;
    // Turning kinematic marks the end of the wait and the start of sinking, so the position read
    // after the loop is where the weapon lay.
    while (!body->IsKinematic() && t < 10.0f) {
        world.Frame(kFrame);
        t += kFrame;
    }
    ASSERT_TRUE(body->IsKinematic());
    const Vector3 rest = weapon->GetTransform().Position();
    Run(1.5f);
    EXPECT_LT(weapon->GetTransform().Position().y, rest.y);
    EXPECT_EQ(weapon->GetTransform().Position().x, rest.x);
    // 1.5 + 1.6 = 3.1 s covers the whole sinking, which ends at y = -2 with the weapon switched
    // off.
    Run(1.6f);
    EXPECT_FALSE(weapon->Object().ActiveSelf());
    EXPECT_NEAR(weapon->GetTransform().Position().y, -2.0f, 1e-5f);
}

TEST_F(UnitsWorldTest, ProjectileCatcherTakesTheUnitsCapsuleAndNamesItsUnit) {
    SceneObject& u = CreateObject("Unit");
    auto& unit = u.AddComponent<Unit>();
    auto& main = u.AddComponent<CapsuleCollider>();
    main._radius = 0.4f;
    main._height = 1.6f;
    main._center = {0, 0.8f, 0};
    SceneObject& c = CreateObject("Catcher", &u.GetTransform());
    auto& own = c.AddComponent<CapsuleCollider>();
    auto& catcher = c.AddComponent<UnitProjectileCatcher>();
    catcher._mainCollider = &main;
    catcher._catcherCollider = &own;
    catcher._entity = &unit;
    // The catcher has its own capsule on a child object and takes the unit's measures when a frame
    // runs; assigning the fields above does not copy them yet.
    world.Frame(kFrame);
    EXPECT_EQ(own._radius, 0.4f);
    EXPECT_EQ(own._height, 1.6f);
    EXPECT_EQ(own._center, (Vector3{0, 0.8f, 0}));
    EXPECT_EQ(catcher.Entity(), &unit);
}

}  // namespace
}  // namespace rollway::unitstest
