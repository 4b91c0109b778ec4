/*
 * Follows the catapult through its cycle of turning, aiming, throwing and reloading, one frame at
 * a time. Launches() supplies the velocity, owner and projectile of the stones thrown, while the
 * arm's angle is read from the thrower's transform. The expected values come from a ratio r =
 * (distance - 1) / 3, which blends both the arm's swing and the launch elevation between a close
 * and a far setting. Several tests clear _axis so that turning takes no time and the frames can be
 * counted from the aim.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "LobbingKit.h"

using namespace rollway;
using namespace rollway::towerkit;

namespace {

class CatapultTest : public LobbingTest {
protected:
    // Degrees above the horizontal, from the vertical part against the length of the level part,
    // so the heading does not matter.
    static float Elevation(const Vector3& v) {
        return std::atan2(v.y, std::sqrt(v.x * v.x + v.z * v.z)) * 180.0f / 3.14159265f;
    }
    static float ArmAngle(const Catapult& c) {
        float a = c._thrower->GetTransform().LocalEulerAngles().x;
        // Euler angles may come back as 0 to 360; 350 becomes -10 here, so a slight backward tilt
        // does not count as the widest swing.
        return a > 180.0f ? a - 360.0f : a;
    }
};

TEST_F(CatapultTest, TurnsToItsTargetAndLobsStonesThatBurstOnIt) {
    Catapult& catapult = MakeCatapult({0, 0, 0});
    Unit& unit = MakeUnit("Unit", {3, -0.65f, 1.5f});
    Frames(1);
    // The base turns first: nothing leaves before it faces the unit.
    for (int i = 0; i < 3; ++i) {
        Frames(1);
        EXPECT_TRUE(Launches().empty());
    }
    // 60 frames are 1.2 s, for the rest of the turn and the throw; the next 60 let the stone fly
    // and land.
    Frames(60);
    ASSERT_FALSE(Launches().empty());
    Vector3 facing = catapult._axis->GetTransform().Forward();
    EXPECT_LT(Vector3::Angle(facing, Vector3{3, 0, 1.5f}), 5.0f);
    EXPECT_EQ(Launches()[0].owner, &catapult);
    Frames(60);
    EXPECT_LT(unit.CurrentHitPoints(), 100);
    EXPECT_GT(catapult.CurrentSkillProgress(), 0.0f);
    EXPECT_FALSE(pools->_catapultProjectileHitEffectsPool->_objects.empty()) << "a hit effect was shown";
    EXPECT_FALSE(Launches()[0].projectile->Object().ActiveSelf()) << "the stone is back in its pool";
}

// A target exactly opposite the facing gives no shorter side to turn to, so this shows that the
// base does not stay stuck there.
TEST_F(CatapultTest, TargetStraightBehindIsTurnedTo) {
    Catapult& catapult = MakeCatapult({0, 0, 0});
    MakeUnit("Unit", {0, -0.65f, -3.0f});  // the base faces +z
    for (int i = 0; i < 120 && Launches().empty(); ++i) Frames(1);
    ASSERT_EQ(Launches().size(), 1u);
    EXPECT_LT(Vector3::Angle(catapult._axis->GetTransform().Forward(), Vector3::Back()), 5.0f);
}

TEST_F(CatapultTest, FarTargetSwingsWideAndFlatCloseTargetShortAndSteep) {
    struct Case {
        float distance;
        float armAngle;
        float elevation;
    } cases[] = {{3.97f, 70.0f, 50.0f}, {1.06f, 20.0f, 80.0f}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "distance " << k.distance);
        // The checks below expect exactly one launch and read entry 0, so stones from the previous
        // case must not remain in the list.
        Launches().clear();
        Catapult& catapult = MakeCatapult({0, 0, 0});
        catapult._axis = nullptr;  // aligned at once
        Unit& unit = MakeUnit("Unit", {0, -0.5f, k.distance});  // hips level with the tower's foot
        Frames(2);
        float widest = 0.0f;
        for (int i = 0; i < 40 && Launches().empty(); ++i) {
            Frames(1);
            widest = std::max(widest, ArmAngle(catapult));
        }
        ASSERT_EQ(Launches().size(), 1u);
        // A distance of 3.97 gives r = 0.99, hence an elevation of 50.3 and a swing of 69.5
        // degrees; 1.06 gives r = 0.02, hence 79.4 and 21.
        const float r = (k.distance - 1.0f) / 3.0f;
        EXPECT_NEAR(Elevation(Launches()[0].velocity), Lerp(80.0f, 50.0f, r), 0.05f);
        // Sampling goes on after the release, so the widest angle is found whether the arm peaks
        // before or after the stone leaves.
        for (int i = 0; i < 30; ++i) {
            Frames(1);
            widest = std::max(widest, ArmAngle(catapult));
        }
        EXPECT_NEAR(widest, Lerp(20.0f, 70.0f, r), 0.05f);
        Destroy(catapult.Object());
        Destroy(unit.Object());
        Frames(1);
    }
}

TEST_F(CatapultTest, ThrowFromInsideTheDeadZoneStillReleasesAndTheNextCycleRuns) {
    Catapult& catapult = MakeCatapult({0, 0, 0});
    catapult._axis = nullptr;
    catapult._reloadingTime = 0.2f;
    Unit& unit = MakeUnit("Unit", {0, -0.5f, 2.5f});
    Frames(1);  // starts; the shooting routine waits a frame
    ASSERT_TRUE(catapult.IsShooting());
    // At distance 0.5 the ratio is (0.5 - 1) / 3, about -0.17, and the throw time falls below zero
    // with it. The move has to come after the shooting has begun, or the catapult would not start
    // on a target this close.
    unit.GetTransform().SetPosition({0, -0.5f, 0.5f});  // inside the inner radius before the aim
    Frames(4);
    ASSERT_EQ(Launches().size(), 1u) << "a throw time below zero still throws";
    // 0.4 s is twice the shortened reload, so the cycle has time to end.
    Frames(20);
    EXPECT_FALSE(catapult.IsShooting()) << "the cycle ended: the target is in the dead zone";

    unit.GetTransform().SetPosition({0, -0.5f, 2.5f});
    Frames(40);
    // A lower bound, because 40 frames can hold more than one throw with a 0.2 s reload.
    EXPECT_GE(Launches().size(), 2u);
}

TEST_F(CatapultTest, ZeroThrowTimeReleasesInItsFirstFrame) {
    Catapult& catapult = MakeCatapult({0, 0, 0});
    catapult._axis = nullptr;
    catapult._throwDuration = 0.0f;
    MakeUnit("Unit", {0, -0.5f, 3.0f});
    Frames(1);  // attack begins
    Frames(1);  // aim
    EXPECT_TRUE(Launches().empty());
    Frames(1);  // the throw
    ASSERT_EQ(Launches().size(), 1u);
    EXPECT_FALSE(catapult._launchScaler->Object().ActiveSelf()) << "the stone left the arm";
    // The arm is at its full swing and has taken the first step of its return.
    const float swing = Lerp(20.0f, 70.0f, 2.0f / 3.0f);
    // At distance 3 the swing is 20 + 50 × 2/3, about 53.3 degrees. The arm returns evenly over
    // the reload, so one frame takes off the share kFrame / _reloadingTime.
    EXPECT_NEAR(ArmAngle(catapult), swing * (1.0f - kFrame / catapult._reloadingTime), 1e-3f);
}

TEST_F(CatapultTest, SkillThrowsThreeStonesSideBySideWhileItLasts) {
    Catapult& catapult = MakeCatapult({0, 0, 0});
    catapult._axis = nullptr;
    catapult._skillDuration = 0.6f;
    // The reload is kept shorter than the skill so that a triple throw can come while the skill
    // lasts.
    catapult._reloadingTime = 0.3f;
    Unit& unit = MakeUnit("Unit", {2.5f, -0.5f, 0});
    Frames(1);
    for (int i = 0; i < 101; ++i) catapult.IcreaseSkillProgress(UnitType::Small);
    catapult.EnableSkill();
    ASSERT_TRUE(catapult.SkillInProcess());
    for (int i = 0; i < 40 && Launches().empty(); ++i) Frames(1);
    ASSERT_EQ(Launches().size(), 3u);

    const Vector3 tp = unit.AimPoints()->Hips->GetTransform().Position();
    const float r = (2.5f - 1.0f) / 3.0f;
    // The cross product with up is level and at right angles to the flight; normalized, it puts
    // the outer stones one unit to either side of the target. The launches are expected in the
    // order centre, minus side, plus side.
    const Vector3 side = Vector3::Cross(tp - Launches()[0].from, Vector3::Up()).Normalized();
    const Vector3 targets[] = {tp, tp - side, tp + side};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Launches()[static_cast<size_t>(i)].owner, &catapult) << "the triple stones charge the tower";
        // The three stones share the centre's ratio, 0.5 here, rather than one worked out from
        // each landing point. The last argument is the extra downward pull on the stone, on top of
        // world gravity.
        const ShotForce expected = catapult.CalculateShotForce(targets[i], r, {0, -20, 0});
        const Vector3 got = Launches()[static_cast<size_t>(i)].velocity;
        EXPECT_NEAR((got - expected.velocity).Magnitude(), 0.0f, 1e-4f);
    }
    EXPECT_NE(Launches()[0].projectile, Launches()[1].projectile);
    EXPECT_NE(Launches()[1].projectile, Launches()[2].projectile);

    for (int i = 0; i < 60 && catapult.SkillInProcess(); ++i) Frames(1);
    EXPECT_FALSE(catapult.SkillInProcess());
    // Counted once the skill is over, so the next frame that adds launches must add exactly one.
    const size_t before = Launches().size();
    for (int i = 0; i < 60 && Launches().size() == before; ++i) Frames(1);
    EXPECT_EQ(Launches().size(), before + 1) << "after the skill: one stone per throw";
}

TEST_F(CatapultTest, StoneFliesToTheLastPositionWhenTheTargetIsGone) {
    Catapult& catapult = MakeCatapult({0, 0, 0});
    catapult._axis = nullptr;
    Unit& unit = MakeUnit("Unit", {0, -0.5f, 3.0f});
    Frames(1);  // aligned: the target position is stored
    // Read before the unit is disabled, as this is the position the throw has to keep using.
    const Vector3 seen = unit.AimPoints()->Hips->GetTransform().Position();
    Disable(unit);
    for (int i = 0; i < 40 && Launches().empty(); ++i) Frames(1);
    ASSERT_EQ(Launches().size(), 1u);
    // The ratio also comes from the stored position: (3 - 1) / 3 = 2/3.
    const ShotForce expected = catapult.CalculateShotForce(seen, 2.0f / 3.0f, {0, -20, 0});
    EXPECT_NEAR((Launches()[0].velocity - expected.velocity).Magnitude(), 0.0f, 1e-4f);
}

}  // namespace
