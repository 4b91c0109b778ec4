// The road a unit walks: waypoints cut from the path's corners, and the point it heads for
// next around a waypoint or on the destination line.
#include <gtest/gtest.h>

#include <vector>

#include "UnitsTestKit.h"
#include "platform/Log.h"

namespace rollway::unitstest {
namespace {

class UnitRoadTest : public UnitsWorldTest {};

TEST_F(UnitRoadTest, WaypointsEverySpacingAlongThePath) {
    struct Case {
        std::vector<Vector3> corners;
        std::vector<Vector3> waypoints;
    };
    const Case cases[] = {
        {{{0, 0, 0}, {12, 0, 0}}, {{5, 0, 0}, {10, 0, 0}}},
        // 3 units on the first segment, the remaining 2 along the second.
        {{{0, 0, 0}, {3, 0, 0}, {3, 0, 4}}, {{3, 0, 2}}},
    };
    auto& road = CreateObject("Road").AddComponent<UnitWaypointsHandler>();
    for (const Case& c : cases) {
        road.AssignPathCorners(c.corners);
        EXPECT_EQ(road.Waypoints(), c.waypoints);
    }
}

class MovePointTest : public UnitsWorldTest {
protected:
    void SetUp() override {
        UnitsWorldTest::SetUp();
        AddFloor(-5, -5, 25, 5);
        road = &AddRoad({{0, kFloorY, 0}, {20, kFloorY, 0}}, {20, kFloorY, 0});
        world.Frame(kFrame);  // the destination line takes its ends
    }
    UnitWaypointsHandler* road = nullptr;
};

TEST_F(MovePointTest, JumpsOneOrTwoWaypointsToAWalkableSpotNearIt) {
    ASSERT_EQ(road->Waypoints().size(), 4u);  // x = 5, 10, 15, 20
    int jumps[3] = {0, 0, 0};
    for (int i = 0; i < 400; ++i) {
        int index = 0;
        const Vector3 p = road->GetNextMovePoint(index);
        ASSERT_TRUE(index == 1 || index == 2) << index;
        ++jumps[index];
        const Vector3 w = road->Waypoints()[static_cast<size_t>(index)];
        EXPECT_LE((Vector3{p.x, 0, p.z} - Vector3{w.x, 0, w.z}).Magnitude(), road->_randomDestinationRadius + 0.01f);
        EXPECT_NEAR(p.y, kFloorY, 0.15f);
    }
    EXPECT_GT(jumps[1], 150);
    EXPECT_GT(jumps[2], 150);
}

TEST_F(MovePointTest, PastTheLastWaypointEveryChoiceIsANewPointOfTheDestinationLine) {
    int index = 3;
    std::vector<float> xs;
    for (int i = 0; i < 20; ++i) {
        const Vector3 p = road->GetNextMovePoint(index);
        EXPECT_GE(index, 4);
        EXPECT_EQ(p.y, destination->_platformHeight);
        EXPECT_EQ(p.z, 0.0f);
        EXPECT_GE(p.x, 17.0f);
        EXPECT_LE(p.x, 23.0f);
        xs.push_back(p.x);
    }
    EXPECT_NE(xs.front(), xs.back());
}

TEST_F(MovePointTest, ASpotSearchThatFindsNothingFallsBackToTheWaypoint) {
    // Waypoints under the floor: every mesh point lies more than 0.1 above them, so the
    // bounded search gives up and keeps the waypoint.
    road->AssignPathCorners(std::vector<Vector3>{{0, -2, 0}, {20, -2, 0}});
    for (int i = 0; i < 50; ++i) {
        int index = 0;
        const Vector3 p = road->GetNextMovePoint(index);
        EXPECT_EQ(p, road->Waypoints()[static_cast<size_t>(index)]);
    }
    // A road at y = 0 with the mesh below it: spots are found and never the origin.
    road->AssignPathCorners(std::vector<Vector3>{{0, 0, 0}, {20, 0, 0}});
    for (int i = 0; i < 50; ++i) {
        int index = 0;
        const Vector3 p = road->GetNextMovePoint(index);
        EXPECT_NE(p, Vector3{});
        EXPECT_NEAR(p.y, kFloorY, 0.15f);
    }
}

}  // namespace
}  // namespace rollway::unitstest
