/*
 * Checks which unit a tower aims at and when it lets go. Most tests skip the physics and call the
 * sensor's enter and exit handlers directly, so the order of entry is exact; the sensor then
 * passes a target to the tower and listens to the unit's Disabled event while it is detected. The
 * last test adds a real trigger sphere and walks a unit through it. Target changes show at once,
 * but AbleToAttack follows only after a frame has run the tower's tracking.
 */
#include <gtest/gtest.h>

#include "TowerTestKit.h"

using namespace rollway;
using namespace rollway::towerkit;

namespace {

class TowerTargetingTest : public TowerWorldTest {};

// Only the horizontal distance d counts, and it must satisfy 1 < d < 4. The offset {1.5, 0, 2}
// gives 2.5 and is in range; {0.5, 5, 0} gives 0.5 and is not, although the point is more than 5
// units away in space.
TEST_F(TowerTargetingTest, RingIsStrictAtBothRadiiAndIgnoresHeight) {
    Rig rig = MakeTower({0, 0, 0});
    rig.tower->_minAttackRadius = 1.0f;
    rig.tower->_maxAttackRadius = 4.0f;
    struct Case {
        const char* name;
        Vector3 hips;  // offset of the aim point from the tower
        bool inRange;
    } cases[] = {
        {"exactly at the inner radius", {1, 0, 0}, false},
        {"just outside the inner radius", {0, 0, -1.01f}, true},
        {"between the radii", {1.5f, 0, 2}, true},
        {"just inside the outer radius", {0, 0, 3.99f}, true},
        {"exactly at the outer radius", {0, 0, -4}, false},
        {"exactly at the outer radius, other side", {4, 0, 0}, false},
        {"between the radii, far above", {0, 25, 2}, true},
        {"between the radii, far below", {-2, -9, 0}, true},
        {"inside the dead zone, far above", {0.5f, 5, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // MakeUnit puts the hips half a unit above the feet, so the feet go half a unit lower to
        // bring the aim point exactly to the listed offset.
        Unit& unit = MakeUnit("Unit", c.hips - Vector3{0, 0.5f, 0});
        // Sets the target directly, so the result depends on the radii alone and not on the
        // sensor.
        rig.tower->SetCurrentTarget(&unit);
        EXPECT_EQ(rig.tower->TargetInRange(), c.inRange);
        Destroy(unit.Object());
    }
}

TEST_F(TowerTargetingTest, TargetAimsAtTheTowersAimPointAndNoneClearsIt) {
    Rig rig = MakeTower({0, 0, 0});
    Unit& unit = MakeUnit("Unit", {2, 0, 0});
    SceneObject& head = CreateObject("Head", &unit.GetTransform());
    unit.AimPoints()->Head = &head;
    rig.tower->_aimPointType = AimPointTypes::Head;
    rig.tower->SetCurrentTarget(&unit);
    EXPECT_EQ(rig.tower->CurrentTarget(), &unit);
    EXPECT_EQ(rig.tower->TargetPoint(), &head);
    rig.tower->_aimPointType = AimPointTypes::TerrainLevel;  // aims at the hips like Hips
    // Set again after the change of type, so the aim point is picked anew for the same unit.
    rig.tower->SetCurrentTarget(&unit);
    EXPECT_EQ(rig.tower->TargetPoint(), unit.AimPoints()->Hips.Get());
    rig.tower->SetCurrentTarget(nullptr);
    EXPECT_EQ(rig.tower->CurrentTarget(), nullptr);
    EXPECT_EQ(rig.tower->TargetPoint(), nullptr);
}

// The distances are 3 for First, 1.5 for Closer and 2 for both tied units. Distance matters only
// when the tower has no target and must choose among the units still detected.
TEST_F(TowerTargetingTest, TargetIsStickyAndTiesGoToTheEarliestEntry) {
    Rig rig = MakeTower({0, 0, 0});
    Unit& first = MakeUnit("First", {3, 0, 0});
    Unit& closer = MakeUnit("Closer", {1.5f, 0, 0});
    Unit& tiedA = MakeUnit("Tied A", {0, 0, 2});
    Unit& tiedB = MakeUnit("Tied B", {-2, 0, 0});

    Enter(*rig.detecter, first);
    EXPECT_EQ(rig.tower->CurrentTarget(), &first);
    Enter(*rig.detecter, closer);  // closer, but the tower already has a target
    EXPECT_EQ(rig.tower->CurrentTarget(), &first);
    Leave(*rig.detecter, first);
    EXPECT_EQ(rig.tower->CurrentTarget(), &closer);

    Leave(*rig.detecter, closer);
    EXPECT_EQ(rig.tower->CurrentTarget(), nullptr);
    Enter(*rig.detecter, first);
    // Tied B enters before Tied A although it was created after it, so choosing by creation order
    // would fail the last check.
    Enter(*rig.detecter, tiedB);
    Enter(*rig.detecter, tiedA);
    Leave(*rig.detecter, first);
    EXPECT_EQ(rig.tower->CurrentTarget(), &tiedB) << "same distance: the one that entered first";
}

TEST_F(TowerTargetingTest, DisabledTargetGivesWayToTheClosestRemainingUnit) {
    Rig rig = MakeTower({0, 0, 0});
    Unit& target = MakeUnit("Target", {3.5f, 0, 0});
    Unit& far = MakeUnit("Far", {0, 0, 3.8f});
    Unit& near = MakeUnit("Near", {-2, 0, 0});
    for (Unit* u : {&target, &far, &near}) Enter(*rig.detecter, *u);
    ASSERT_EQ(rig.tower->CurrentTarget(), &target);
    // Targets change inside the sensor's calls, but the attack flag is set by EnemyTracking, which
    // needs a frame. The same holds for the frame before the last check.
    Frames(1);
    EXPECT_TRUE(rig.tower->AbleToAttack());

    // Near, at 2 units, wins over Far at 3.8. The unit also has to leave the detected list, or the
    // tower could pick it again.
    Disable(target);
    EXPECT_EQ(rig.tower->CurrentTarget(), &near);
    EXPECT_EQ(rig.detecter->DetectedUnits().size(), 2u);
    Disable(near, /*byDeath=*/false);  // arrived: the same for the tower
    EXPECT_EQ(rig.tower->CurrentTarget(), &far);
    Disable(far);
    EXPECT_EQ(rig.tower->CurrentTarget(), nullptr);
    EXPECT_TRUE(rig.detecter->DetectedUnits().empty());
    Frames(1);
    EXPECT_FALSE(rig.tower->AbleToAttack());
}

// The unit that left is the closer one, 2 against 3, so reacting to its event by mistake would
// have a chance to disturb the target or the list.
TEST_F(TowerTargetingTest, UnitThatLeftIsNoLongerHeard) {
    Rig rig = MakeTower({0, 0, 0});
    Unit& gone = MakeUnit("Gone", {2, 0, 0});
    Unit& stays = MakeUnit("Stays", {3, 0, 0});
    Enter(*rig.detecter, gone);
    Enter(*rig.detecter, stays);
    Leave(*rig.detecter, gone);
    EXPECT_EQ(gone.Disabled.SubscriberCount(), 0u);
    ASSERT_EQ(rig.tower->CurrentTarget(), &stays);
    gone.Disabled.Fire(&gone, true);
    EXPECT_EQ(rig.tower->CurrentTarget(), &stays);
    EXPECT_EQ(rig.detecter->DetectedUnits().size(), 1u);
}

TEST_F(TowerTargetingTest, DestroyedTowerLeavesNoListenerOnItsUnits) {
    Rig rig = MakeTower({0, 0, 0});
    Unit& unit = MakeUnit("Unit", {2, 0, 0});
    Enter(*rig.detecter, unit);
    // The sensor is a child of the tower and goes with it, while the unit lives on. A subscription
    // left on the unit would later call into a destroyed object.
    Destroy(rig.tower->Object());
    Frames(1);
    EXPECT_EQ(unit.Disabled.SubscriberCount(), 0u);
    unit.Disabled.Fire(&unit, true);  // no call into the destroyed sensor
}

// Detection through the physics: the sphere's enter and exit notifications.
TEST_F(TowerTargetingTest, SphereDetectsUnitsWalkingThroughIt) {
    Rig rig = MakeTower({0, 0, 0});
    auto& sphere = rig.detecter->Object().AddComponent<SphereCollider>();
    sphere._isTrigger = true;
    sphere._radius = 4.0f;
    rig.detecter->Object().SetLayer(Layer("IgnoreRaycast"));
    // Has a collider and a kinematic body like the walker but no Unit component, so it crosses the
    // sphere and must be ignored.
    SceneObject& box = CreateObject("Crate");
    box.GetTransform().SetPosition({0, 0, -6});
    box.AddComponent<BoxCollider>();
    box.AddComponent<Rigidbody>()._isKinematic = true;
    Unit& unit = MakeUnit("Walker", {0, 0, -6});
    // 61 steps of 0.2 take both from z = -6 to z = 6, starting and ending outside the sphere of
    // radius 4, so the enter and the exit both occur.
    for (int i = 0; i <= 60; ++i) {
        unit.GetTransform().SetPosition({0, 0, -6.0f + 0.2f * static_cast<float>(i)});
        box.GetTransform().SetPosition({0.5f, 0, -6.0f + 0.2f * static_cast<float>(i)});
        Frames(1);
        const float z = unit.GetTransform().Position().z;
        // Checked only a full unit inside the sphere's edge, which leaves room for the capsule's
        // 0.3 radius and for the step in which the notification arrives.
        if (z > -3.0f && z < 3.0f) {
            ASSERT_EQ(rig.tower->CurrentTarget(), &unit) << "z " << z;
        }
    }
    EXPECT_EQ(rig.tower->CurrentTarget(), nullptr);
    EXPECT_TRUE(rig.detecter->DetectedUnits().empty()) << "the crate is not a unit";
}

}  // namespace
