// A unit's life: spawn, damage and death with its effects, arrival, and its walk.
#include <gtest/gtest.h>

#include <vector>

#include "UnitsTestKit.h"

namespace rollway::unitstest {
namespace {

// Each test starts with a floor, filled pools and one straight road along x = 5, and one frame has
// already run. The base SetUp has to come first, because the floor's navigation mesh needs the
// installed systems.
class UnitTest : public UnitsWorldTest {
protected:
    void SetUp() override {
        UnitsWorldTest::SetUp();
        // The floor spans x -5 to 15 and z -5 to 30, so the road from z 25 to 0 and the
        // destination at z -2 lie well inside the mesh.
        AddFloor(-5, -5, 15, 30);
        MakePools();
        road = &AddRoad({{5, kFloorY, 25}, {5, kFloorY, 0}}, {5, kFloorY, -2});
        world.Frame(kFrame);
    }
    // The unit is placed before it is sent off, and the reference stays the pool's: after a death
    // the same object can be handed out again.
    Unit& SpawnWalking(Vector3 at = {5, kFloorY, 25}) {
        Unit* unit = pools->GetUnitByType(UnitType::Small, false);
        unit->Spawn(at);
        unit->MoveToDestination(road);
        return *unit;
    }
    static float BarFill(const Unit& u) { return u._HPBar->_mainBar->_fillAmount; }
    UnitWaypointsHandler* road = nullptr;
};

TEST_F(UnitTest, SpawnsWithFullHitPointsFacingMinusZ) {
    Unit& unit = SpawnWalking({4, kFloorY, 24});
    EXPECT_TRUE(unit.Object().ActiveSelf());
    EXPECT_EQ(unit.CurrentHitPoints(), 10);
    EXPECT_FALSE(unit.IsDead());
    EXPECT_NEAR(Vector3::Distance(unit.GetTransform().Position(), {4, kFloorY, 24}), 0.0f, 0.1f);
    const Vector3 forward = unit.GetTransform().Forward();
    EXPECT_NEAR(forward.z, -1.0f, 1e-5f);
    EXPECT_EQ(unit._animator->GetFloat(Unit::ANIMATOR_SPEED), 1.0f);
}

// With 10 hit points a hit of 3 leaves 7 and fills the bar to 7 / 10 = 0.7. A hit of exactly 10
// leaves 0, which already counts as dead.
TEST_F(UnitTest, OneTenPointHitKillsAndAThreePointHitLeavesSevenTenths) {
    Unit& a = SpawnWalking();
    a.DealDamage(3);
    EXPECT_EQ(a.CurrentHitPoints(), 7);
    EXPECT_TRUE(a._HPBar->Object().ActiveSelf());
    EXPECT_FLOAT_EQ(BarFill(a), 0.7f);

    Unit& b = SpawnWalking();
    // The first unit is still alive, so the pool must give another one. With the same object the
    // second half would start from 7 hit points and a bar already shown.
    ASSERT_NE(&a, &b);
    b.DealDamage(10);
    EXPECT_TRUE(b.IsDead());
    EXPECT_FALSE(b.Object().ActiveSelf());
    // A bar that never showed is left as it was.
    EXPECT_FALSE(b._HPBar->Initialized());
    EXPECT_FALSE(b._HPBar->Object().ActiveSelf());
}

// Hit points aren't clamped at zero: 10 - 12 = -2. If the second hit counted, the value would be
// -7 and Disabled would be raised twice.
TEST_F(UnitTest, DamageAfterDeathChangesNothing) {
    Unit& unit = SpawnWalking();
    int disabled = 0;
    unit.Disabled.Subscribe([&](Unit*, bool) { ++disabled; });
    unit.DealDamage(12);
    unit.DealDamage(5);
    EXPECT_EQ(unit.CurrentHitPoints(), -2);
    EXPECT_EQ(disabled, 1);
}

TEST_F(UnitTest, KilledUnitReportsDeathAfterItsEffectsAreInPlace) {
    Unit& unit = SpawnWalking();
    // A second of walking takes the unit away from its spawn point, so effects placed there by
    // mistake would not match.
    Run(1.0f);
    const Vector3 at = unit.GetTransform().Position();
    const Vector3 hand = unit.GetTransform().Find("Hand")->Position();
    bool seen = false;
    // The checks sit inside the handler because the order is what matters: they see the pools at
    // the moment Disabled is raised. The `seen` flag catches a handler that never ran.
    unit.Disabled.Subscribe([&](Unit* u, bool byDeath) {
        seen = true;
        EXPECT_EQ(u, &unit);
        EXPECT_TRUE(byDeath);
        EXPECT_FALSE(u->Object().ActiveSelf());
        // Death effect, blotch and sword are already out where the unit fell.
        auto* effect = pools->_smallUnitDieEffectsPool->_objects.at(0).Get();
        EXPECT_TRUE(effect->Object().ActiveSelf());
        EXPECT_EQ(effect->GetTransform().Position(), at);
        auto* blotch = pools->_blotchPools[0]->_objects.at(0).Get();
        EXPECT_TRUE(blotch->Object().ActiveSelf());
        EXPECT_EQ(blotch->GetTransform().Position(), at);
        auto* sword = pools->_swordsPool->_objects.at(0).Get();
        EXPECT_TRUE(sword->Object().ActiveSelf());
        EXPECT_LT(Vector3::Distance(sword->GetTransform().Position(), hand), 0.02f);
        // The sword takes the scale of the hand it was held in, 0.5 in the unit template, while
        // the weapon template sets no scale of its own.
        EXPECT_EQ(sword->GetTransform().LocalScale(), (Vector3{0.5f, 0.5f, 0.5f}));
    });
    unit.DealDamage(10);
    EXPECT_TRUE(seen);
}

TEST_F(UnitTest, ArrivalHurtsThePlayerByTheUnitsDamageAndReportsNoDeath) {
    Unit& unit = SpawnWalking();
    // 4 differs from the template's damage of 10, so the reported attack must come from this
    // unit's own field.
    unit._damage = 4;
    std::vector<int> attacks;
    hub.PlayerAttacked.Subscribe([&](int d) { attacks.push_back(d); });
    std::vector<bool> reasons;
    unit.Disabled.Subscribe([&](Unit*, bool byDeath) { reasons.push_back(byDeath); });
    // The catcher's capsule carries no unit: it never arrives.
    SceneObject& catcher = CreateObject("Catcher", &unit.GetTransform());
    // The trigger is called directly, so no walking is needed. The catcher is a child of the unit,
    // which shows that a unit on the parent is not enough to count as an arrival.
    destination->OnTriggerEnter(catcher.AddComponent<CapsuleCollider>());
    EXPECT_TRUE(attacks.empty());
    destination->OnTriggerEnter(*unit.GetComponent<CapsuleCollider>());
    EXPECT_EQ(attacks, std::vector<int>{4});
    EXPECT_EQ(reasons, std::vector<bool>{false});
    EXPECT_FALSE(unit.Object().ActiveSelf());
    EXPECT_FALSE(unit.IsDead());
}

TEST_F(UnitTest, WalksItsRoadWaypointByWaypoint) {
    Unit& unit = SpawnWalking();
    ASSERT_EQ(road->Waypoints().size(), 5u);  // z = 20, 15, 10, 5, 0
    std::vector<int> indices{unit.CurrentWaypointIndex()};
    // At speed 1 the 25 long road takes about 25 s. The limit of 2400 frames, 40 s, ends the loop
    // if the unit gets stuck.
    for (int frame = 0; frame < 60 * 40 && unit.CurrentWaypointIndex() < 5; ++frame) {
        world.Frame(kFrame);
        if (unit.CurrentWaypointIndex() != indices.back()) indices.push_back(unit.CurrentWaypointIndex());
    }
    ASSERT_GE(indices.back(), 5) << "still at z " << unit.GetTransform().Position().z;
    for (size_t i = 1; i < indices.size(); ++i) {
        // The index may only grow, by at most two between recorded changes, so one waypoint may be
        // passed over but no longer stretch of road.
        EXPECT_GE(indices[i] - indices[i - 1], 1);
        EXPECT_LE(indices[i] - indices[i - 1], 2);
    }
    // Past the road it heads for the destination line.
    EXPECT_EQ(unit.CurrentDestination().z, -2.0f);
}

TEST_F(UnitTest, APauseDoesNotMakeUnitsSkipTheirRoad) {
    std::vector<Unit*> units;
    for (int i = 0; i < 5; ++i) units.push_back(&SpawnWalking({3.0f + static_cast<float>(i), kFloorY, 25}));
    Run(1.5f);
    std::vector<int> before;
    for (Unit* u : units) before.push_back(u->CurrentWaypointIndex());
    // With a time scale of 0 frames still run but game time stands still. A check for stuck units
    // that ignored this would see two seconds without movement and push the indices on.
    Time::SetTimeScale(0.0f);
    Run(2.0f);
    Time::SetTimeScale(1.0f);
    world.Frame(kFrame);  // the first frame after the pause is no sign of being stuck either
    for (size_t i = 0; i < units.size(); ++i) EXPECT_EQ(units[i]->CurrentWaypointIndex(), before[i]) << i;
}

TEST_F(UnitTest, PooledUnitKeepsItsPriorityAndStartsAfreshOnReuse) {
    Unit& unit = SpawnWalking();
    const int priority = unit._agent->AvoidancePriority();
    EXPECT_GE(priority, 66);
    EXPECT_LT(priority, 100);
    unit.DealDamage(4);
    Run(0.5f);
    // The first hit leaves 6 and shows the bar, and this one kills, so the unit goes back with low
    // hit points and a used bar. Spawn has to clear both.
    unit.DealDamage(20);
    Unit* again = pools->GetUnitByType(UnitType::Small, false);
    ASSERT_EQ(again, &unit);
    again->Spawn({5, kFloorY, 25});
    again->MoveToDestination(road);
    EXPECT_EQ(again->CurrentHitPoints(), 10);
    EXPECT_EQ(again->_agent->AvoidancePriority(), priority);
    EXPECT_FALSE(again->_HPBar->Object().ActiveSelf());
    EXPECT_EQ(again->_HPBar->_mainBar->_fillAmount, 1.0f);
    EXPECT_EQ(again->_HPBar->_substrateBar->_fillAmount, 1.0f);
}

TEST_F(UnitTest, PrioritiesByType) {
    struct Case {
        UnitType type;
        int lo, hi;
    };
    // The ranges are half open and adjoin at 33 and 66, so units of different sizes can't share a
    // priority. Units stay alive through the loop, so each round draws for another one.
    for (const Case& c : {Case{UnitType::Small, 66, 100}, Case{UnitType::Medium, 33, 66}, Case{UnitType::Big, 0, 33}}) {
        for (int i = 0; i < 20; ++i) {
            Unit* u = pools->GetUnitByType(c.type, true);
            u->Spawn({5, kFloorY, 25});
            const int p = u->_agent->AvoidancePriority();
            EXPECT_GE(p, c.lo);
            EXPECT_LT(p, c.hi);
        }
    }
}

}  // namespace
}  // namespace rollway::unitstest
