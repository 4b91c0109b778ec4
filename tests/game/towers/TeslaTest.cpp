/*
 * Runs the tesla's chain lightning against rows of sturdy units and records who is hurt, in which
 * frame and by how much. Some tests let a whole tower find its own target; others drive a
 * discharge controller directly, so that chain length, reach and delay are fixed by the test. A
 * discharge strikes its target at once and then jumps after each delay to a unit in reach that it
 * has not struck yet. The tests therefore act first and watch the following frames, long enough
 * for further jumps to show up.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FlameAndTeslaKit.h"

using namespace rollway;
using namespace rollway::towerkit;

namespace {

// Controllers made here deal 10 damage, reach 3 units and wait 0.1 seconds between jumps; the
// expected hit points and the watching times below rest on these values.
class TeslaTest : public FlameAndTeslaTest {
protected:
    // A discharge controller on its own, charging a plain test tower.
    TeslaDischargeController& MakeController(Tower& parent, int chainLength) {
        TeslaDischargeController& c = CreateObject("Discharge").AddComponent<TeslaDischargeController>();
        c._enemyLayer = kUnits;
        c.Initialize(&parent, 10, chainLength, 3.0f, 0.1f);
        return c;
    }
    // Names follow the index, U0, U1 and so on, so the expected chains can be written as names.
    // With 1000 hit points nobody dies from strikes of 10 and drops out of the chain.
    std::vector<Unit*> MakeUnits(const std::vector<Vector3>& at) {
        std::vector<Unit*> units;
        for (size_t i = 0; i < at.size(); ++i) units.push_back(&MakeUnit("U" + std::to_string(i), at[i], 1000));
        return units;
    }
    // The extra frame lets the removal take effect before the next case puts units on the same
    // spots.
    void Clear(const std::vector<Unit*>& units) {
        for (Unit* u : units) Destroy(u->Object());
        Frames(1);
    }
    // Has to match the delay that MakeController passes on.
    static int DelayFrames() { return static_cast<int>(0.1f / kFrame); }
};

TEST_F(TeslaTest, ChainRunsDownTheLineAndEndsWhereNobodyUnstruckIsInReach) {
    Tesla& tesla = MakeTesla({0, 0, 0});
    // Keeps a second discharge out of the watched frames; its strikes would mix with the chain's.
    tesla._reloadingTime = 10.0f;
    tesla._chainDelay = 0.5f;  // long enough to move a unit between two jumps
    ASSERT_EQ(tesla._chainLength, 4);
    ASSERT_EQ(tesla._chainRadius, 3.0f);
    Unit& a = MakeUnit("End", {2, 0, 0}, 1000);
    Unit& b = MakeUnit("Middle", {4, 0, 0}, 1000);
    Unit& c = MakeUnit("Far End", {6, 0, 0}, 1000);
    // Parked 14 units from the last of the row, far beyond the chain's reach of 3, until the chain
    // has run out.
    Unit& late = MakeUnit("Late", {20, 0, 0}, 1000);
    const int delay = static_cast<int>(tesla._chainDelay / kFrame);

    // Up to halfway between the third jump, which finds nobody, and the fourth.
    std::vector<Hurt> hurts = WatchHurts({&a, &b, &c, &late}, 3 * (delay + 1) + delay / 2);
    ASSERT_EQ(tesla.CurrentTarget(), &a);
    ASSERT_EQ(Names(hurts), (std::vector<std::string>{"End", "Middle", "Far End"}));
    for (const Hurt& h : hurts) EXPECT_EQ(h.damage, 10) << h.unit << ": full damage at every jump";
    EXPECT_EQ(hurts[0].frame, 1) << "the first discharge goes as soon as the target is in range";
    EXPECT_NEAR(hurts[1].frame - hurts[0].frame, delay, 1);
    EXPECT_NEAR(hurts[2].frame - hurts[1].frame, delay, 1);
    // Three strikes at 0.01 each.
    EXPECT_FLOAT_EQ(tesla.CurrentSkillProgress(), 0.03f) << "every strike charges the tower";
    EXPECT_EQ(pools->_teslaDischargeEffectsPool->_objects.size(), 1u) << "only the first bolt starts at the tower";

    // The chain is over: a unit that comes within reach of the last one struck is spared.
    late.GetTransform().SetPosition({7, 0, 0});
    EXPECT_TRUE(WatchHurts({&a, &b, &c, &late}, 2 * delay).empty());
}

TEST_F(TeslaTest, NoJumpGoesBackToAUnitTheSameDischargeStruck) {
    // In the triangle U1 is 1.5 from U0 and U2 a hair over 1.5, so U1 comes first. In the last
    // case U2 lies 2.5 from U0 but 3.5 from U1, out of reach once the chain has moved to U1.
    struct Case {
        const char* name;
        std::vector<Vector3> units;  // the first is the discharge's target
        std::vector<std::string> struck;
    } cases[] = {
        {"two neighbours: no ping-pong", {{0, 0, 0}, {1, 0, 0}}, {"U0", "U1"}},
        {"a triangle: each once", {{0, 0, 0}, {1.5f, 0, 0}, {0.75f, 0, 1.3f}}, {"U0", "U1", "U2"}},
        {"a third reachable only back through the first", {{0, 0, 0}, {1, 0, 0}, {-2.5f, 0, 0}}, {"U0", "U1"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Rig rig = MakeTower({10, 0, 10});
        TeslaDischargeController& discharge = MakeController(*rig.tower, 4);
        std::vector<Unit*> units = MakeUnits(k.units);
        Frames(1);
        for (int round = 0; round < 2; ++round) {  // each discharge starts with nobody struck
            SCOPED_TRACE(testing::Message() << "discharge " << round + 1);
            discharge.Discharge({10, 1.5f, 10}, units[0], AimPointTypes::Hips);
            EXPECT_EQ(units[0]->CurrentHitPoints(), 1000 - 10 * (round + 1)) << "struck at once";
            // The target was struck inside Discharge, before the watching began, so the expected
            // list starts at the second name. Six delays outlast the four jumps allowed.
            EXPECT_EQ(Names(WatchHurts(units, 6 * DelayFrames())),
                      std::vector<std::string>(k.struck.begin() + 1, k.struck.end()));
        }
        Destroy(rig.tower->Object());
        Destroy(discharge.Object());
        Clear(units);
    }
}

TEST_F(TeslaTest, JumpWeighsOnlyTheFirstFiveBodiesInReach) {
    // The target first, then its neighbours from the farthest to the nearest; the first
    // three stand equally far, so the first found of them wins.
    const std::vector<Vector3> all = {{0, 0, 0},     {2, 0, 0},  {0, 0, 2},  {-2, 0, 0},
                                      {0, 0, -1.5f}, {1, 0, 0},  {0, 0, 0.8f}};
    // The target takes one of the five places itself. With five bodies U4 at 1.5 is the nearest of
    // the rest; U5 at 1 and U6 at 0.8 are nearer but come sixth and seventh, so they change
    // nothing. With four, U1 to U3 tie at 2 and U1 was found first.
    struct Case {
        size_t bodies;
        const char* jumpsTo;
    } cases[] = {{5, "U4"}, {6, "U4"}, {7, "U4"}, {4, "U1"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.bodies << " bodies in reach");
        Rig rig = MakeTower({10, 0, 10});
        // A chain of one jump, so the watch shows just the unit that was chosen.
        TeslaDischargeController& discharge = MakeController(*rig.tower, 1);
        std::vector<Unit*> units = MakeUnits({all.begin(), all.begin() + static_cast<std::ptrdiff_t>(k.bodies)});
        Frames(1);
        discharge.Discharge({10, 1.5f, 10}, units[0], AimPointTypes::Hips);
        EXPECT_EQ(Names(WatchHurts(units, 3 * DelayFrames())), std::vector<std::string>{k.jumpsTo});
        Destroy(rig.tower->Object());
        Destroy(discharge.Object());
        Clear(units);
    }
}

TEST_F(TeslaTest, ChainStopsQuietlyWhenItsTowerOrItsLastUnitIsGone) {
    const char* gone[] = {"the tesla", "the unit struck last"};
    for (const std::string what : gone) {
        SCOPED_TRACE(what);
        Tesla& tesla = MakeTesla({0, 0, 0});
        tesla._reloadingTime = 10.0f;
        std::vector<Unit*> units = MakeUnits({{2, 0, 0}, {3, 0, 0}, {4, 0, 0}});
        Frames(1);
        // The first strike has landed and the next jump is still waiting for its delay, which is
        // the moment to remove something.
        ASSERT_EQ(units[0]->CurrentHitPoints(), 990);
        if (what == "the tesla") Destroy(tesla.Object());
        else Destroy(units[0]->Object());
        Frames(1);
        // A destroyed unit must leave the list before it is watched; when the tesla went, all
        // three units stay in.
        units.erase(units.begin(), units.begin() + (what == "the tesla" ? 0 : 1));
        EXPECT_TRUE(WatchHurts(units, 6 * DelayFrames()).empty());
        if (what != "the tesla") Destroy(tesla.Object());
        Clear(units);
    }
}

TEST_F(TeslaTest, NegativeChainLengthInTheDataMeansNoJumps) {
    Rig rig = MakeTower({10, 0, 10});
    SceneObject& o = CreateObject("Discharge");
    // Inactive while the field is set, so the component wakes with the negative length already in
    // place.
    o.SetActive(false);
    TeslaDischargeController& discharge = o.AddComponent<TeslaDischargeController>();
    discharge._enemyLayer = kUnits;
    discharge._chainLength = -2;  // as a template might say
    o.SetActive(true);
    discharge.Initialize(rig.tower, 10, -2, 3.0f, 0.1f);
    std::vector<Unit*> units = MakeUnits({{0, 0, 0}, {1, 0, 0}});
    Frames(1);
    discharge.Discharge({10, 1.5f, 10}, units[0], AimPointTypes::Hips);
    EXPECT_EQ(units[0]->CurrentHitPoints(), 990);
    // The neighbour stands one unit away, well within reach, so only the chain length can have
    // spared it.
    EXPECT_TRUE(WatchHurts(units, 3 * DelayFrames()).empty());
}

}  // namespace
