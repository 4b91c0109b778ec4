/*
 * Steps a simulated world frame by frame to pin down whom a flame tower burns, when its flame is
 * visible and how its skill stretches its reach. A test builds a rig of tower, flame effect and
 * pilot effect, adjusts the tower's fields, then reads hit points and effect states. Two tower
 * states are held apart: AbleToAttack goes with the damage pulses and IsFiring with the visible
 * flame, and they differ while the barrel turns. Tests that loop over cases destroy their objects
 * and run one more frame before the next case builds on the same spots.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FlameAndTeslaKit.h"

using namespace rollway;
using namespace rollway::towerkit;

namespace {

class FlamethrowerTest : public FlameAndTeslaTest {
protected:
    // Right only for units made with 100 hit points: one made with 1000 would count as unhurt
    // until it had lost more than 900.
    static int HurtCount(const std::vector<Unit*>& units) {
        int n = 0;
        for (const Unit* u : units) n += u->CurrentHitPoints() < 100 ? 1 : 0;
        return n;
    }
};

TEST_F(FlamethrowerTest, PulseBurnsEveryUnitInTheSweepUpToTen) {
    struct Case {
        int units;
        int hurt;
    } cases[] = {{1, 1}, {10, 10}, {11, 10}, {14, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.units << " units in the sweep");
        FlameRig rig = MakeFlamethrower({0, 0, 0});
        rig.tower->_damage = 1;
        std::vector<Unit*> crowd;
        // Rows of four, 0.12 apart, keep the crowd narrow enough for one sweep: i = 13 stands at x
        // = 0.12 * 1 - 0.18 = -0.06 and z = 3 + 0.12 * 3 = 3.36.
        for (int i = 0; i < c.units; ++i)
            crowd.push_back(&MakeUnit("Crowd", {0.12f * static_cast<float>(i % 4) - 0.18f, 0,
                                                3.0f + 0.12f * static_cast<float>(i / 4)}));
        Frames(3);
        ASSERT_TRUE(rig.tower->AbleToAttack());
        EXPECT_EQ(HurtCount(crowd), c.hurt) << "one pulse";
        // A burned unit adds 0.01, so eleven units in the sweep still give 0.10.
        EXPECT_FLOAT_EQ(rig.tower->CurrentSkillProgress(), 0.01f * static_cast<float>(c.hurt));
        // The sweep keeps the bodies made first.
        for (int i = c.hurt; i < c.units; ++i) EXPECT_EQ(crowd[static_cast<size_t>(i)]->CurrentHitPoints(), 100);
        Destroy(rig.tower->Object());
        for (Unit* u : crowd) Destroy(u->Object());
        Frames(1);
    }
}

TEST_F(FlamethrowerTest, SweepBurnsUnitsBehindTheTargetButNotBesideTheFlameOrAtTheNozzle) {
    FlameRig rig = MakeFlamethrower({0, 0, 0});
    rig.tower->_damage = 5;
    Unit& target = MakeUnit("Target", {0, 0, 2});
    Unit& behind = MakeUnit("Behind", {0, 0, 3.5f});
    Unit& beside = MakeUnit("Beside", {2.5f, 0, 2});
    Unit& atNozzle = MakeUnit("At the nozzle", {0, 0, 0.8f});  // a sweep misses what its start touches
    Frames(3);
    ASSERT_EQ(rig.tower->CurrentTarget(), &target);
    EXPECT_EQ(target.CurrentHitPoints(), 95);
    EXPECT_EQ(behind.CurrentHitPoints(), 95);
    EXPECT_EQ(beside.CurrentHitPoints(), 100);
    EXPECT_EQ(atNozzle.CurrentHitPoints(), 100);

    // The cast drops a fraction of a frame and the extra frame makes up for it, so one more pulse
    // has come: 95 - 5 = 90.
    Frames(static_cast<int>(rig.tower->_damageDelay / kFrame) + 1);
    EXPECT_EQ(target.CurrentHitPoints(), 90) << "one pulse per damage delay";
    EXPECT_EQ(behind.CurrentHitPoints(), 90);
    EXPECT_EQ(beside.CurrentHitPoints(), 100);
}

TEST_F(FlamethrowerTest, FlameGoesOutAndPilotComesBackInTheFrameTheTargetIsGone) {
    const char* ways[] = {"walks out of the sphere", "is disabled"};
    // The std::string copy lets the == below compare text; on the const char* itself it would
    // compare addresses.
    for (const std::string way : ways) {
        SCOPED_TRACE(way);
        FlameRig rig = MakeFlamethrower({0, 0, 0});
        Unit& target = MakeUnit("Target", {0, 0, 3});
        Frames(5);
        ASSERT_TRUE(rig.tower->IsFiring());
        EXPECT_TRUE(rig.flame->IsPlaying());
        EXPECT_FALSE(rig.pilot->IsPlaying());

        if (way == "is disabled") Disable(target);
        else target.GetTransform().SetPosition({0, 0, 12});
        Frames(1);
        EXPECT_FALSE(rig.tower->AbleToAttack());
        EXPECT_FALSE(rig.tower->IsFiring());
        EXPECT_FALSE(rig.flame->IsPlaying());
        EXPECT_TRUE(rig.pilot->IsPlaying());

        const int hp = target.CurrentHitPoints();
        Frames(static_cast<int>(2 * rig.tower->_damageDelay / kFrame));
        EXPECT_EQ(target.CurrentHitPoints(), hp) << "no pulse without a target";
        Destroy(rig.tower->Object());
        Destroy(target.Object());
        Frames(1);
    }
}

TEST_F(FlamethrowerTest, TurningAwayHidesTheFlameButThePulsesGoOn) {
    FlameRig rig = MakeFlamethrower({0, 0, 0});
    Flamethrower& f = *rig.tower;
    f._damageDelay = 0.1f;
    f._enemyTrackingSpeed = 0.5f;  // slow to turn: it stays off target for a while
    Unit& target = MakeUnit("Target", {0, 0, 3}, 1000);
    // Stays in front of the barrel when the target moves aside, so its hit points tell whether the
    // pulses go on.
    Unit& ahead = MakeUnit("Ahead", {0, 0, 2.5f}, 1000);
    Frames(3);
    ASSERT_TRUE(f.IsFiring());
    target.GetTransform().SetPosition({3, 0, 0});  // still in the ring, off to the side
    Frames(1);
    EXPECT_FALSE(f.IsFiring());
    EXPECT_TRUE(rig.pilot->IsPlaying());
    EXPECT_TRUE(f.AbleToAttack());
    const int hp = ahead.CurrentHitPoints();
    // These frames must span at least one damage delay of 0.1, or the loss expected after the loop
    // could not come.
    for (int i = 0; i < 8; ++i) {
        Frames(1);
        EXPECT_FALSE(f.IsFiring());
    }
    EXPECT_LT(ahead.CurrentHitPoints(), hp) << "the hidden flame still burns what it points at";
}

TEST_F(FlamethrowerTest, SkillLengthensTheFlameForItsDurationOnly) {
    FlameRig rig = MakeFlamethrower({0, 0, 0});
    Flamethrower& f = *rig.tower;
    ASSERT_EQ(f._maxAttackRadius, 4.0f);
    ASSERT_EQ(f._increasedAttackRange, 6.0f);
    ASSERT_EQ(f._additionalFlameScaleMult, 1.2f);
    f._damageDelay = 0.2f;
    Transform& flame = f._flameEffect->GetTransform();
    MakeUnit("Target", {0, 0, 3}, 1000);
    Unit& far = MakeUnit("Far", {0, 0, 5.5f}, 1000);  // beyond the flame's normal reach
    Frames(60);                                  // the barrel has settled on the target
    ASSERT_TRUE(f.AbleToAttack());
    EXPECT_EQ(far.CurrentHitPoints(), 1000);
    EXPECT_FLOAT_EQ(f.CurrentAttackRange(), 4.0f);

    Charge(f);
    f.EnableSkill();
    ASSERT_TRUE(f.SkillInProcess());
    // The scale is the growth in reach times the extra multiplier: 6.0 / 4.0 * 1.2 = 1.8 on each
    // axis.
    EXPECT_FLOAT_EQ(flame.LocalScale().x, 1.8f);
    EXPECT_FLOAT_EQ(flame.LocalScale().y, 1.8f);
    EXPECT_FLOAT_EQ(flame.LocalScale().z, 1.8f);
    EXPECT_FLOAT_EQ(f.CurrentAttackRange(), 6.0f);
    EXPECT_FLOAT_EQ(f.CurrentDamageRadius(), 1.0f);
    const int skillFrames = static_cast<int>(f._skillDuration / kFrame);
    // Stops two frames short of the skill's end; the four frames further down pass it by two, so
    // the end is bracketed without relying on the exact frame.
    Frames(skillFrames - 2);
    EXPECT_TRUE(f.SkillInProcess());
    EXPECT_LT(far.CurrentHitPoints(), 1000) << "the long flame reaches it";

    Frames(4);
    EXPECT_FALSE(f.SkillInProcess());
    EXPECT_EQ(flame.LocalScale(), (Vector3{1, 1, 1}));
    EXPECT_FLOAT_EQ(f.CurrentAttackRange(), 4.0f);
    EXPECT_FLOAT_EQ(f.CurrentDamageRadius(), 0.6f);
    const int hp = far.CurrentHitPoints();
    Frames(30);
    EXPECT_EQ(far.CurrentHitPoints(), hp);
}

}  // namespace
