/*
 * Exercises the cannon and its ball by stepping the world frame by frame. Some tests let a cannon
 * turn and shoot at a unit, then read the records that launches add to the shared Launches() list.
 * Others take a ball from the pool and call Spawn and then Launch themselves, so that its path and
 * owner are known. Outcomes are read from hit points, skill progress, the shoves given to catchers
 * and the number of active pooled objects.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "DirectFireKit.h"

using namespace rollway;
using namespace rollway::towerkit;

namespace {

class CannonTest : public DirectFireTest {
protected:
    static Vector3 HipsOf(const Unit& u) { return u.AimPoints()->Hips->GetTransform().Position(); }

    // Relies on the kit having filled the pool with a CannonProjectile type; the cast result is
    // dereferenced unchecked. The caller has to Spawn the ball before launching it.
    CannonProjectile& Ball() { return *dynamic_cast<CannonProjectile*>(pools->GetCannonProjectile()); }

    // Frames (counted from now) at which the next `n` balls leave.
    std::vector<int> NextShotFrames(size_t n, int maxFrames) {
        std::vector<int> at;
        const size_t start = Launches().size();
        for (int frame = 1; frame <= maxFrames && at.size() < n; ++frame) {
            Frames(1);
            // Compares the total with the launches already there plus those noted so far, so at
            // most one entry is added per frame. The list comes back shorter than `n` when
            // maxFrames runs out, which is why callers check its size first.
            if (Launches().size() > start + at.size()) at.push_back(frame);
        }
        return at;
    }
};

TEST_F(CannonTest, TurnsToItsTargetAndItsBallHurtsItThenBurstsOnTheGround) {
    Cannon& cannon = MakeCannon({0, kGround, 0});
    Unit& unit = MakeCatchingUnit("Unit", {2.0f, kGround, -2.5f});
    Frames(1);
    for (int i = 0; i < 3; ++i) {
        Frames(1);
        EXPECT_TRUE(Launches().empty()) << "the base turns first";
    }
    ASSERT_TRUE(FramesUntilLaunches(0, 60));
    // The target direction is level because only the base's heading is compared, not the barrel's
    // pitch.
    EXPECT_LT(Vector3::Angle(cannon._axis->GetTransform().Forward(), Vector3{2.0f, 0, -2.5f}), 5.0f);
    EXPECT_TRUE(cannon._shootEffect->IsPlaying());
    const LaunchRecord& shot = Launches()[0];
    EXPECT_EQ(shot.owner, &cannon);
    EXPECT_EQ(shot.from, cannon._launchPoint->GetTransform().Position());

    for (int i = 0; i < 60 && shot.projectile->Object().ActiveSelf(); ++i) Frames(1);
    // One ball takes its 10 damage from 100 once, although it flies on through the unit to the
    // ground.
    EXPECT_EQ(unit.CurrentHitPoints(), 90);
    EXPECT_FLOAT_EQ(cannon.CurrentSkillProgress(), cannon._unitHitImpact);
    EXPECT_FALSE(shot.projectile->Object().ActiveSelf()) << "it burst on the ground";
    EXPECT_TRUE(shot.projectile->_rigidbody->IsKinematic());
    EXPECT_EQ(ActiveCount(pools->_cannonProjectileHitEffectsPool), 1);
}

// At exactly 180 degrees neither side is the shorter way round, and the cross product of the two
// directions is zero, so it gives no turning side.
TEST_F(CannonTest, TargetStraightBehindIsTurnedTo) {
    Cannon& cannon = MakeCannon({0, kGround, 0});
    MakeUnit("Unit", {0, kGround, -3.0f}, 10000);  // the base faces +z
    ASSERT_TRUE(FramesUntilLaunches(0, 120));
    EXPECT_LT(Vector3::Angle(cannon._axis->GetTransform().Forward(), Vector3::Back()), 5.0f);
}

TEST_F(CannonTest, BallThatMeetsNothingGoesBackToItsPoolWhenItsTimeIsUp) {
    CannonProjectile& ball = Ball();
    ball.Spawn(nullptr, {0, kGround + 0.5f, 0}, {}, 10);
    ball.Launch({0, 25, 0}, 0.0f);  // up and away: it lands later than its lifetime
    // Stops two frames short of the lifetime, where the ball must still be active; the three
    // frames that follow carry it one frame past the limit.
    Frames(static_cast<int>(ball._disableDuration / kFrame) - 2);
    EXPECT_TRUE(ball.Object().ActiveSelf());
    Frames(3);
    EXPECT_FALSE(ball.Object().ActiveSelf());
    EXPECT_EQ(ActiveCount(pools->_cannonProjectileHitEffectsPool), 0) << "no burst in the air";
}

TEST_F(CannonTest, BallAimsAtTheTargetOrAtAFixedHeightOverTheGround) {
    struct Case {
        AimPointTypes aim;
        bool terrainLevel;
    } cases[] = {{AimPointTypes::Hips, false}, {AimPointTypes::TerrainLevel, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(static_cast<int>(k.aim));
        Launches().clear();
        Cannon& cannon = MakeCannon({0, kGround, 0});
        cannon._aimPointType = k.aim;
        // The unit stands 1 above the ground so that its hips and the terrain aim height differ;
        // otherwise one expected direction could pass for both aim types.
        Unit& unit = MakeUnit("Unit", {1.5f, kGround + 1.0f, 2.0f}, 10000);  // on a raised spot
        ASSERT_TRUE(FramesUntilLaunches(0, 60));
        const Vector3 tp = HipsOf(unit);
        const float h = k.terrainLevel ? Cannon::kTerrainAimHeight : tp.y;
        const LaunchRecord& shot = Launches()[0];
        // The shot is a straight line at _shootPower with no allowance for gravity, so the
        // expected velocity is just the unit direction times the power.
        const Vector3 expected = (Vector3{tp.x, h, tp.z} - shot.from).Normalized() * cannon._shootPower;
        EXPECT_NEAR((shot.velocity - expected).Magnitude(), 0.0f, 1e-4f);
        Destroy(cannon.Object());
        Destroy(unit.Object());
        Frames(1);
    }
}

TEST_F(CannonTest, BallThroughTwoUnitsHurtsBothAndShovesEachToItsOwnSide) {
    Rig owner = MakeTower({0, 0, -10});
    // Free catchers, so the shove shows as the velocity each is given.
    Unit& right = MakeCatchingUnit("Right", {0.25f, kGround, 2.0f}, 100, false);
    Unit& left = MakeCatchingUnit("Left", {-0.25f, kGround, 4.0f}, 100, false);
    Frames(1);
    CannonProjectile& ball = Ball();
    ball.Spawn(owner.tower, {0, kGround + 0.6f, 0}, {}, 10);
    ball.Launch({0, 0, 20}, 0.0f);
    // At speed 20, 20 frames of 0.02 s cover about 8 units, enough to pass both catchers at z = 2
    // and z = 4.
    Frames(20);

    EXPECT_EQ(right.CurrentHitPoints(), 90);
    EXPECT_EQ(left.CurrentHitPoints(), 90);
    EXPECT_FLOAT_EQ(owner.tower->CurrentSkillProgress(), 0.02f) << "each unit hit counts";
    const Vector3 r = CatcherOf(right)._rigidbody->Velocity();
    const Vector3 l = CatcherOf(left)._rigidbody->Velocity();
    // The ball flies along +z at x = 0, so "across" means the x axis: the unit at x = 0.25 is
    // pushed towards +x and the one at -0.25 towards -x.
    EXPECT_NEAR(r.x, ball._pushPower, 0.05f);
    EXPECT_NEAR(l.x, -ball._pushPower, 0.05f);
    EXPECT_NEAR(r.y, 0.0f, 1e-4f);
    EXPECT_NEAR(std::fabs(r.z) + std::fabs(l.z), 0.0f, 0.05f) << "across the flight";
}

TEST_F(CannonTest, SidewaysDirectionIsAcrossTheFlightOnTheUnitsSide) {
    struct Case {
        const char* name;
        Vector3 velocity;
        Vector3 unit;  // relative to the ball
        Vector3 side;
    } cases[] = {
        {"unit on the right", {0, 0, 10}, {1, 0, 1}, {1, 0, 0}},
        {"unit on the left", {0, 0, 10}, {-1, 0.5f, 1}, {-1, 0, 0}},
        {"on the line: the first side", {0, 0, 10}, {0, -0.3f, 3}, {1, 0, 0}},
        {"diagonal flight, unit on the left", {10, 0, 10}, {0, 0, 1}, {-0.70710677f, 0, 0.70710677f}},
        {"falling flight: as long as its level part", {0, -6, 8}, {2, 0, 0}, {0.8f, 0, 0}},
    };
    CannonProjectile& ball = Ball();
    const Vector3 at{0, 10, 0};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ball.Spawn(nullptr, at, {}, 1);
        ball.Launch(k.velocity, 0.0f);
        // No frame runs between Launch and this call, so the ball is still at `at` with its launch
        // velocity. For the falling flight (0, -6, 8) the speed is 10 and the level part 8, so the
        // sideways vector is 8 / 10 = 0.8 long: it is not stretched back to length 1.
        const Vector3 got = ball.GetRelativePerpendicularDirection(at + k.unit);
        EXPECT_NEAR((got - k.side).Magnitude(), 0.0f, 1e-5f) << got.x << ", " << got.y << ", " << got.z;
        ball.Disable();
    }
}

TEST_F(CannonTest, SkillShortensTheReloadUnderWayAndTheReloadOnceItEndsIsFull) {
    Cannon& cannon = MakeCannon({0, kGround, 0});
    cannon._axis = nullptr;  // aligned at once
    cannon._reloadingTime = 1.0f;
    // The skill must outlast the first shortened reload but end before a second one could. Tapped
    // at 0.2 s, it ends at 0.9 s, between the shot at about 0.52 s and the one that would come at
    // about 1.04 s.
    cannon._skillDuration = 0.7f;
    MakeUnit("Unit", {0, kGround, 2.5f}, 10000);
    ASSERT_TRUE(FramesUntilLaunches(0, 10));
    // With 0.02 s frames this is 50 + 1 = 51 frames, and the halved reload is 25 + 1 = 26.
    const int full = static_cast<int>(1.0f / kFrame) + 1;  // the reload and the cycle's frame
    const int halved = static_cast<int>(0.5f / kFrame) + 1;

    Frames(10);  // 0.2 s into the reload
    for (int i = 0; i < 101; ++i) cannon.IcreaseSkillProgress(UnitType::Small);
    cannon.EnableSkill();
    ASSERT_TRUE(cannon.SkillInProcess());
    EXPECT_FLOAT_EQ(cannon.CurrentReloadingTime(), 0.5f);

    // The skill ends 0.7 s after the tap, during the second reload, which then runs full.
    const std::vector<int> shots = NextShotFrames(3, 300);
    ASSERT_EQ(shots.size(), 3u);
    // NextShotFrames counts from the tap, so the 10 frames already spent reloading are added back
    // before comparing.
    EXPECT_NEAR(shots[0] + 10, halved, 1) << "the reload under way is cut at once";
    EXPECT_NEAR(shots[1] - shots[0], full, 1);
    EXPECT_NEAR(shots[2] - shots[1], full, 1);
    EXPECT_FALSE(cannon.SkillInProcess());
    EXPECT_FLOAT_EQ(cannon.CurrentReloadingTime(), 1.0f);
}

TEST_F(CannonTest, BoughtDamageGradeMakesEachBallHurtMore) {
    // Has to exist before the cannon, since the grade reaches towers that start after it was
    // bought: 10 × 150 / 100 = 15.
    BoughtDamageGrade grade{world};
    Cannon& cannon = MakeCannon({0, kGround, 0});
    ASSERT_EQ(cannon._damage, 10);
    Unit& unit = MakeCatchingUnit("Unit", {-1.0f, kGround, 2.5f});
    // Stops at the first loss of hit points, so that a second ball cannot add to the 15 that is
    // checked.
    for (int i = 0; i < 100 && unit.CurrentHitPoints() == 100; ++i) Frames(1);
    EXPECT_EQ(cannon.Damage(), 15);
    EXPECT_EQ(unit.CurrentHitPoints(), 85);
}

}  // namespace
