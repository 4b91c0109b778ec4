// A unit that gets nowhere: placed again on the mesh, then moved ahead along its road,
// and with no road left ahead counted as arrived, so a wave always comes to an end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UnitsTestKit.h"
#include "platform/Log.h"

namespace rollway::unitstest {
namespace {

struct Rect {
    float x0, z0, x1, z1;
};

class UnitStallWorld : public UnitsWorldTest {
protected:
    // Walkable pieces on the floor layer and one navigation mesh over all of them.
    void AddFloors(const std::vector<Rect>& pieces) {
        for (const Rect& r : pieces) {
            SceneObject& floor = CreateObject("Floor");
            floor.SetLayer(kFloorLayer);
            auto mesh = std::make_shared<MeshData>();
            mesh->vertices = {{r.x0, kFloorY, r.z0}, {r.x0, kFloorY, r.z1}, {r.x1, kFloorY, r.z1}, {r.x1, kFloorY, r.z0}};
            mesh->triangles = {0, 1, 2, 0, 2, 3};
            floor.AddComponent<MeshFilter>().SetMesh(mesh);
        }
        auto& surface = CreateObject("Navigation").AddComponent<NavMeshSurface>();
        surface._layerMask = 1 << kFloorLayer;
        surface._buildOnStart = false;
        ASSERT_TRUE(surface.BuildNavMesh());
        MakePools();
        // Waypoints at z = 20, 15, 10, 5, 0; the destination line at z = -2.
        road = &AddRoad({{5, kFloorY, 25}, {5, kFloorY, 0}}, {5, kFloorY, -2});
        world.Frame(kFrame);
    }
    Unit& SpawnWalking(Vector3 at = {5, kFloorY, 25}) {
        Unit* unit = pools->GetUnitByType(UnitType::Small, false);
        unit->Spawn(at);
        unit->MoveToDestination(road);
        return *unit;
    }
    UnitWaypointsHandler* road = nullptr;
};

struct CutRoad {
    const char* name;
    std::vector<Rect> floor;
    std::vector<std::string> steps;  // fragments of the logged steps, in order
};

class UnitStallTest : public UnitStallWorld, public ::testing::WithParamInterface<CutRoad> {};

const std::string kReplaced = "placed again on the navigation mesh and sent on";

const CutRoad kCutRoads[] = {
    {"GapBetweenTheSecondAndThirdWaypoints",
     {{-5, 13, 15, 30}, {-5, -5, 15, 11}},
     {kReplaced + " (1 of 2)", kReplaced + " (2 of 2)", "moved ahead to waypoint 3 of 5"}},
    {"DestinationLineCutOffPastTheLastWaypoint",
     {{-5, -0.8f, 15, 30}, {-5, -5, 15, -1.6f}},
     {kReplaced + " (1 of 2)", kReplaced + " (2 of 2)", "with no waypoint ahead; it counts as arrived"}},
};

// However its road is cut, the unit leaves the field unkilled and hurts the player, after
// the logged steps of the rule and within a bounded time.
TEST_P(UnitStallTest, AUnitThatGetsNowhereIsPlacedAgainThenMovedAheadAndLeavesTheField) {
    const CutRoad& cut = GetParam();
    AddFloors(cut.floor);
    ScopedLogCapture log;
    Unit& unit = SpawnWalking();
    std::vector<int> attacks;
    hub.PlayerAttacked.Subscribe([&](int d) { attacks.push_back(d); });
    std::vector<bool> reasons;
    unit.Disabled.Subscribe([&](Unit*, bool byDeath) { reasons.push_back(byDeath); });

    // 25 of walking at speed 1 (40 s with a margin) and three stalls.
    const int maxFrames = static_cast<int>((40.0f + 3 * UnitStallWatch::kStallSeconds) / kFrame);
    int frames = 0;
    while (unit.Object().ActiveSelf() && frames < maxFrames) {
        world.Frame(kFrame);
        ++frames;
    }
    EXPECT_EQ(reasons, std::vector<bool>{false}) << "at z " << unit.GetTransform().Position().z;
    EXPECT_EQ(attacks, std::vector<int>{unit.Damage()});
    EXPECT_EQ(unit.StallRecoveries(), 3);

    std::vector<std::string> stallLines;
    for (const std::string& line : log.Lines())
        if (line.find("got nowhere for") != std::string::npos) stallLines.push_back(line);
    ASSERT_EQ(stallLines.size(), cut.steps.size()) << log.Joined();
    for (size_t i = 0; i < cut.steps.size(); ++i)
        EXPECT_NE(stallLines[i].find(cut.steps[i]), std::string::npos) << stallLines[i];
}

INSTANTIATE_TEST_SUITE_P(CutRoads, UnitStallTest, ::testing::ValuesIn(kCutRoads),
                         [](const ::testing::TestParamInfo<CutRoad>& param) { return std::string(param.param.name); });

// A crowd pressing through the entrance together gets slowed, not counted as stalled, and
// a long pause on the way is no stall either.
TEST_F(UnitStallWorld, UnitsCrowdingAnOpenRoadNeverStall) {
    AddFloors({{2, -5, 8, 30}});
    ScopedLogCapture log;
    std::vector<Unit*> units;
    for (int i = 0; i < 12; ++i)
        units.push_back(&SpawnWalking({3.5f + static_cast<float>(i % 4), kFloorY, 24.0f + static_cast<float>(i / 4)}));
    int left = 0;
    for (Unit* u : units) u->Disabled.Subscribe([&](Unit*, bool) { ++left; });
    Run(3.0f);
    Time::SetTimeScale(0.0f);
    Run(2 * UnitStallWatch::kStallSeconds);
    Time::SetTimeScale(1.0f);
    for (int frame = 0; frame < 60 * 60 && left < 12; ++frame) world.Frame(kFrame);
    EXPECT_EQ(left, 12);
    EXPECT_FALSE(log.Contains("got nowhere")) << log.Joined();
}

// A big wave on a wide platform before a narrow road: the units at the back wait far
// longer than a stall takes, but they wait behind others, so none is placed again or moved
// ahead through the queue, and every one walks the road to its end.
TEST_F(UnitStallWorld, UnitsQueuingAtANarrowRoadWaitTheirTurn) {
    AddFloors({{0, 19.5f, 10, 30}, {4.3f, -5, 5.7f, 20}});
    ScopedLogCapture log;
    constexpr int kUnits = 60;
    int left = 0;
    for (int i = 0; i < kUnits; ++i) {
        Unit& unit = SpawnWalking({1.0f + static_cast<float>(i % 10) * 0.9f, kFloorY, 21.0f + static_cast<float>(i / 10) * 1.4f});
        unit.Disabled.Subscribe([&](Unit*, bool) { ++left; });
    }
    const float limit = 8 * UnitStallWatch::kStallSeconds;
    float waited = 0;
    for (; waited < limit && left < kUnits; waited += kFrame) world.Frame(kFrame);
    EXPECT_EQ(left, kUnits);
    EXPECT_GT(waited, UnitStallWatch::kStallSeconds + 25.0f) << "the queue was too short to test the rule";
    EXPECT_FALSE(log.Contains("got nowhere")) << log.Joined().substr(0, 2000);
}

}  // namespace
}  // namespace rollway::unitstest
