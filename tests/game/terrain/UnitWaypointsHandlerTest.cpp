// Cutting the accepted road into waypoints.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "engine/scene/World.h"
#include "game/units/UnitWaypointsHandler.h"
#include "platform/Log.h"

namespace rollway {

// Readable failures: found by the test framework next to Vector3.
static void PrintTo(const Vector3& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }

namespace {

class UnitWaypointsHandlerTest : public ::testing::Test {
protected:
    World world;
    // Members are built in declaration order, so the world exists before the object is made.
    UnitWaypointsHandler& road = CreateObject("Road").AddComponent<UnitWaypointsHandler>();
};

TEST_F(UnitWaypointsHandlerTest, AWaypointEveryFiveUnitsOfPathLength) {
    struct Case {
        const char* name;
        std::vector<Vector3> corners;
        std::vector<Vector3> waypoints;
    };
    // Round a corner, 3 units along x and 2 along z make the first 5, giving (3, 0, 2); the next
    // would need 10 of a road only 7 long. A road of exactly 10 does get a waypoint on its end.
    const Case cases[] = {
        {"straight", {{0, 0, 0}, {12, 0, 0}}, {{5, 0, 0}, {10, 0, 0}}},
        {"round a corner", {{0, 0, 0}, {3, 0, 0}, {3, 0, 4}}, {{3, 0, 2}}},
        {"on a corner", {{0, 0, 0}, {5, 0, 0}, {5, 0, 5}}, {{5, 0, 0}, {5, 0, 5}}},
        {"shorter than the spacing", {{0, 0, 0}, {4, 0, 0}}, {}},
        {"one corner", {{1, 0, 1}}, {}},
        {"none", {}, {}},
    };
    for (const Case& c : cases) {
        // One component serves all rows, so the empty results also show that waypoints from
        // earlier rows are dropped.
        road.AssignPathCorners(c.corners);
        EXPECT_EQ(road.PathCorners(), c.corners) << c.name;
        EXPECT_EQ(road.Waypoints(), c.waypoints) << c.name;
    }
}

TEST_F(UnitWaypointsHandlerTest, ASecondRoadReplacesTheFirst) {
    road.AssignPathCorners(std::vector<Vector3>{{0, 0, 0}, {0, 0, 20}});
    road.AssignPathCorners(std::vector<Vector3>{{0, 0, 0}, {12, 0, 0}});
    EXPECT_EQ(road.Waypoints(), (std::vector<Vector3>{{5, 0, 0}, {10, 0, 0}}));
}

TEST_F(UnitWaypointsHandlerTest, ASpacingThatIsNotPositivePlacesNoWaypoints) {
    for (float spacing : {0.0f, -2.0f}) {
        // Steps of zero or less would never reach the road's end, so the handler must log the
        // spacing and leave the list empty.
        road._distanceBetweenWaypoints = spacing;
        ScopedLogCapture log;
        road.AssignPathCorners(std::vector<Vector3>{{0, 0, 0}, {12, 0, 0}});
        EXPECT_TRUE(road.Waypoints().empty()) << spacing;
        EXPECT_TRUE(log.Contains("spacing")) << spacing;
    }
}

TEST_F(UnitWaypointsHandlerTest, TheRandomSpotStaysWithinHalfTheSpacing) {
    SceneObject& object = CreateObject("Other road");
    // Kept inactive until both fields are set, since the radius is limited on activation: half of
    // 3 turns 2.5 into 1.5, while the default road keeps its 2.5.
    object.SetActive(false);
    auto& other = object.AddComponent<UnitWaypointsHandler>();
    other._distanceBetweenWaypoints = 3.0f;
    other._randomDestinationRadius = 2.5f;
    object.SetActive(true);
    EXPECT_EQ(other._randomDestinationRadius, 1.5f);
    EXPECT_EQ(road._randomDestinationRadius, 2.5f);
}

}  // namespace
}  // namespace rollway
