/*
 * Strikes units through the lightning skill and checks who is hit, for how much and when the forks
 * follow. EnableSkill deals its strikes, normally 20 points each, within the call and leaves the
 * forks running; these hurt for 10 in later frames, so a test reads the strikes at once and steps
 * frames for the forks. All tests but the first run the skill without a Tesla, on the sensor of a
 * plain tower. Their units are named U0, U1 and so on by their place in the list, and the expected
 * results rely on that order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BoughtDamageGrade.h"
#include "FlameAndTeslaKit.h"

using namespace rollway;
using namespace rollway::towerkit;

namespace {

class LightningSkillTest : public FlameAndTeslaTest {
protected:
    // The skill on its own, reading the sensor of a plain test tower that sees the units
    // at the given points, in that order.
    struct SkillRig {
        LightningSkill* skill;
        Rig tower;
        std::vector<Unit*> units;
    };
    // The layer mask and the sensor are set before the frame in which the skill starts. The tower
    // stands about 28 units from the origin, away from the strikes, and the units are put into its
    // sensor with Enter rather than by walking in.
    SkillRig MakeSkill(const std::vector<Vector3>& at) {
        SkillRig r{nullptr, MakeTower({20, 0, 20}), {}};
        r.skill = &CreateObject("Lightning").AddComponent<LightningSkill>();
        r.skill->_enemyLayer = kUnits;
        r.skill->_enemyDetecter = r.tower.detecter;
        for (size_t i = 0; i < at.size(); ++i) {
            r.units.push_back(&MakeUnit("U" + std::to_string(i), at[i], 1000));
            Enter(*r.tower.detecter, *r.units.back());
        }
        Frames(1);  // the skill starts
        return r;
    }
    void Clear(SkillRig& r) {
        Destroy(r.skill->Object());
        Destroy(r.tower.tower->Object());
        for (Unit* u : r.units) Destroy(u->Object());
        Frames(1);
    }
    // A reference whose unit is gone gives "none" instead of being dropped, so a name stays at the
    // index of its strike.
    static std::vector<std::string> StruckNames(const LightningSkill& skill) {
        std::vector<std::string> names;
        for (const Ref<Unit>& u : skill.SkillTargets()) names.push_back(u ? u->Name() : "none");
        return names;
    }
    // Holds for units made with 1000 hit points, as MakeSkill makes them.
    static int Lost(const Unit* u) { return 1000 - u->CurrentHitPoints(); }
    // Gives up after 100 frames. The ASSERT leaves only this helper, so the calling test goes on
    // after a failure here.
    void WaitForForks(const LightningSkill& skill) {
        for (int i = 0; i < 100 && skill.RunningForks() > 0; ++i) Frames(1);
        ASSERT_EQ(skill.RunningForks(), 0);
    }
};

TEST_F(LightningSkillTest, TeslaTapStrikesItsTargetChargesNothingAndIsFreeAtOnce) {
    Tesla& tesla = MakeTesla({0, 0, 0});
    // A long reload keeps the next normal discharge out of the 20 frames below, so the charge read
    // at the end reflects the skill alone.
    tesla._reloadingTime = 5.0f;
    Unit& target = MakeUnit("Target", {2, 0, 0}, 1000);
    Frames(1);
    ASSERT_EQ(target.CurrentHitPoints(), 990) << "the first discharge";
    Charge(tesla);
    tesla.EnableSkill();
    EXPECT_FALSE(tesla.SkillInProcess());
    EXPECT_EQ(tesla._skill->SkillTargets().size(), 3u);
    EXPECT_EQ(target.CurrentHitPoints(), 990 - 3 * 20) << "one detected unit takes every strike";
    Frames(20);
    EXPECT_EQ(tesla.CurrentSkillProgress(), 0.0f);
}

TEST_F(LightningSkillTest, EachStrikeGoesToTheNearestUnitFarEnoughAndNotStruckYet) {
    // In the 3D case the second unit is 3 away on the ground but 4.24 in space; the strike
    // expected on it needs the height to count.
    struct Case {
        const char* name;
        std::vector<Vector3> units;  // the first is the first target
        std::vector<std::string> struck;
    } cases[] = {
        {"one detected unit: every strike on it", {{0, 0, 0}}, {"U0", "U0", "U0", "U0"}},
        {"two: the strikes alternate", {{0, 0, 0}, {10, 0, 0}}, {"U0", "U1", "U0", "U1"}},
        {"several: the nearest at least the minimum away, not struck yet",
         {{0, 0, 0}, {0, 0, 5}, {4, 0, 0}, {1, 0, 0}}, {"U0", "U2", "U1", "U3"}},
        {"several, none far enough: the same unit again", {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {"U0", "U0", "U0", "U0"}},
        {"several, the far ones struck already: the previous one again",
         {{0, 0, 0}, {5, 0, 0}, {5.5f, 0, 0}}, {"U0", "U1", "U1", "U1"}},
        {"distances in 3D: a unit high up is far enough", {{0, 0, 0}, {3, 3, 0}, {10, 0, 0}},
         {"U0", "U1", "U2", "U2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SkillRig r = MakeSkill(c.units);
        r.skill->_lightningsAmount = 4;
        r.skill->_lightningRadius = 0.05f;  // no forks: only the struck unit's own body is near
        r.skill->EnableSkill(r.units[0], AimPointTypes::Hips);
        EXPECT_EQ(StruckNames(*r.skill), c.struck);
        for (size_t i = 0; i < r.units.size(); ++i) {
            int strikes = 0;
            // A unit may be struck more than once: in U0, U1, U1, U1 the second unit loses 20 * 3
            // = 60.
            for (const std::string& s : c.struck) strikes += s == r.units[i]->Name() ? 1 : 0;
            EXPECT_EQ(Lost(r.units[i]), 20 * strikes) << r.units[i]->Name();
        }
        EXPECT_EQ(r.skill->RunningForks(), 0);
        Clear(r);
    }
}

// A strike's forks spare the unit it struck, but another strike's forks may hurt that unit. With
// two strikes on two units, each unit loses 20 to its own strike and 10 to the other's fork: 30.
TEST_F(LightningSkillTest, ForksStartAtTheOtherBodiesNearAStrikeAndHurtNobodyTwice) {
    struct Case {
        const char* name;
        int strikes;
        std::vector<Vector3> units;  // the first is the first target
        int forks;
        std::vector<int> lost;  // hit points each unit has lost once the forks are over
    } cases[] = {
        {"no other body near the strike: no forks", 1, {{0, 0, 0}, {0, 0, 6}}, 0, {20, 0}},
        {"a neighbour's fork hurts its own start unit first", 1, {{0, 0, 0}, {3, 0, 0}}, 1, {20, 10}},
        {"a fork jumps on from its start unit", 1, {{0, 0, 0}, {3, 0, 0}, {5.5f, 0, 0}}, 1, {20, 10, 10}},
        {"the forks of one strike share the units they struck", 1,
         {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {-1, 0, 0}}, 3, {20, 10, 10, 10}},
        {"the forks of two strikes keep their own lists", 2, {{0, 0, 0}, {1, 0, 0}}, 2, {30, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SkillRig r = MakeSkill(c.units);
        r.skill->_lightningsAmount = c.strikes;
        r.skill->EnableSkill(r.units[0], AimPointTypes::Hips);
        EXPECT_EQ(r.skill->RunningForks(), c.forks);
        WaitForForks(*r.skill);
        for (size_t i = 0; i < r.units.size(); ++i) EXPECT_EQ(Lost(r.units[i]), c.lost[i]) << r.units[i]->Name();
        Clear(r);
    }
}

TEST_F(LightningSkillTest, ForkWaitsTheChainDelayBeforeEachJump) {
    SkillRig r = MakeSkill({{0, 0, 0}, {3, 0, 0}, {5.5f, 0, 0}});
    r.skill->_lightningsAmount = 1;
    r.skill->EnableSkill(r.units[0], AimPointTypes::Hips);
    EXPECT_EQ(Lost(r.units[0]), 20);
    EXPECT_EQ(Lost(r.units[1]), 0) << "the fork's start is not hurt by the start itself";
    const std::vector<Hurt> hurts = WatchHurts(r.units, 20);
    // Stops the test unless both jumps came, since the lines below index the first two hurts.
    ASSERT_EQ(Names(hurts), (std::vector<std::string>{"U1", "U2"}));
    const int delay = static_cast<int>(r.skill->_chainDelay / kFrame);
    EXPECT_NEAR(hurts[0].frame, delay, 1);
    EXPECT_NEAR(hurts[1].frame - hurts[0].frame, delay, 1);
}

TEST_F(LightningSkillTest, BoughtDamageGradeScalesStrikesAndForks) {
    // In place before the skill is made and kept until the test ends; it turns 20 into 30 and 10
    // into 15, a factor of 1.5.
    BoughtDamageGrade bought(world);
    SkillRig r = MakeSkill({{0, 0, 0}, {3, 0, 0}});
    r.skill->_lightningsAmount = 1;
    EXPECT_EQ(r.skill->LightningDamage(), 30);
    EXPECT_EQ(r.skill->ChainDamage(), 15);
    r.skill->EnableSkill(r.units[0], AimPointTypes::Hips);
    WaitForForks(*r.skill);
    EXPECT_EQ(Lost(r.units[0]), 30);
    EXPECT_EQ(Lost(r.units[1]), 15);
}

TEST_F(LightningSkillTest, ForksStopQuietlyWhenTheSkillOrTheirUnitsAreGone) {
    struct Case {
        const char* gone;
        int unit;               // which unit is destroyed, or -1 for the skill
        std::vector<int> lost;  // by the units left, in order
    } cases[] = {
        {"the skill", -1, {20, 0, 0}},
        {"the struck unit", 0, {10, 10}},
        {"a fork's start unit", 1, {20, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gone);
        SkillRig r = MakeSkill({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}});
        r.skill->_lightningsAmount = 1;
        r.skill->EnableSkill(r.units[0], AimPointTypes::Hips);
        ASSERT_EQ(r.skill->RunningForks(), 2);
        std::vector<Unit*> left = r.units;
        if (c.unit < 0) {
            Destroy(r.skill->Object());
        } else {
            Destroy(r.units[static_cast<size_t>(c.unit)]->Object());
            // The indices shift here: without unit 0, left[0] is U1, and the lost list is ordered
            // the same way.
            left.erase(left.begin() + c.unit);
        }
        Frames(1);
        WatchHurts(left, 20);
        for (size_t i = 0; i < left.size(); ++i) EXPECT_EQ(Lost(left[i]), c.lost[i]) << left[i]->Name();
        // The skill still exists only in these cases, so its fork count is read and it is
        // destroyed here. Clear does not fit, as it would destroy the object that is already gone
        // a second time.
        if (c.unit >= 0) {
            EXPECT_EQ(r.skill->RunningForks(), 0);
            Destroy(r.skill->Object());
        }
        Destroy(r.tower.tower->Object());
        for (Unit* u : left) Destroy(u->Object());
        Frames(1);
    }
}

}  // namespace
