// The road check: lighting the start-wave button, accepting the road or failing it.
#include <gtest/gtest.h>

#include "RoadKit.h"

namespace rollway::terraintest {
namespace {

// The kit is declared before the counters because they subscribe to its hub, and it is destroyed
// after them.
class PathCheckerTest : public ::testing::Test {
protected:
    void SetUp() override { kit.hub->CallTowersSpawned(); }
    RoadKit kit;
    EventCounter spawns{kit.hub->StartSpawnEnemies};
    EventCounter failures{kit.hub->PathDrawingFailed};
};

TEST_F(PathCheckerTest, AChannelFromTheEntranceToTheDestinationLightsTheStartWaveButton) {
    // Circles of radius 0.6 every 0.3 overlap into one channel that passes both edges of the
    // board. They cost nothing, so the budget stays at 100.
    kit.CarveChannel(4.5f, 16.4f, -0.4f);
    // These circles go straight to the terrain, not through a finger stroke, so the test has to
    // ask for the check itself.
    kit.checker->CheckDestinationAccessibility();
    EXPECT_TRUE(kit.agent->Object().ActiveSelf());
    EXPECT_EQ(kit.checker->LastPath().status, NavMeshPathStatus::PathComplete);
    EXPECT_TRUE(kit.startWave->IsEnabled);
    EXPECT_EQ(spawns.count, 0);  // a stroke's check decides nothing
}

TEST_F(PathCheckerTest, ARoadThatStopsShortNeverLightsTheButtonAndFailsAtTheEnd) {
    // The last circle, at z 6.0, reaches down to 5.4. The ground from there to the near edge still
    // bars the way, so only part of a path is found.
    kit.CarveChannel(4.5f, 16.4f, 6.0f);
    kit.checker->CheckDestinationAccessibility();
    EXPECT_EQ(kit.checker->LastPath().status, NavMeshPathStatus::PathPartial);
    EXPECT_FALSE(kit.startWave->IsEnabled);

    // One point is spent so that the 100 expected below proves a refund, not a budget that was
    // never touched.
    kit.budget->SubtractClippingPoints(1.0f);
    // The verdict falls within this call: the event, the stage and the refund are checked without
    // running a frame.
    kit.hub->CallFinishDrawPath();
    EXPECT_EQ(failures.count, 1);
    EXPECT_EQ(spawns.count, 0);
    EXPECT_EQ(kit.hub->Stage(), LevelStages::RestoringFailedPath);
    EXPECT_EQ(kit.budget->CurrentPoints(), 100.0f);
    EXPECT_TRUE(kit.road->Waypoints().empty());
}

TEST_F(PathCheckerTest, AnAcceptedRoadHandsItsCornersToTheWaypointsAndStartsTheWave) {
    kit.CarveChannel(4.5f, 16.4f, 8.0f);
    kit.CarveChannel(2.5f, 8.0f, -0.4f);
    // Nine circles at z 8 join the two channels. Steps of 0.25 are exact in binary, so the loop
    // does reach 4.5.
    for (float x = 2.5f; x <= 4.5f; x += 0.25f) kit.Carve({x, 0.0f, 8.0f}, false);
    kit.hub->CallFinishDrawPath();
    EXPECT_EQ(spawns.count, 1);
    EXPECT_EQ(failures.count, 0);
    const auto& corners = kit.road->PathCorners();
    // A straight path has two corners, so a third shows that the path bends.
    ASSERT_GE(corners.size(), 3u);  // it bends to follow the road
    EXPECT_NEAR(corners.front().z, kEntrance.z, 0.5f);
    EXPECT_NEAR(corners.back().x, kDestination.x, 0.5f);
    EXPECT_NEAR(corners.back().z, kDestination.z, 0.5f);
    EXPECT_FALSE(kit.road->Waypoints().empty());
}

// During a wave the units shove the checker about the entrance. Where it came to rest by
// the road's mouth, a unit sliding along the platform's edge towards the road used to stop
// against it for good (seen in long bot runs: a wave that never ended).
TEST_F(PathCheckerTest, OnceTheRoadIsAcceptedTheCheckerNoLongerStandsInTheUnitsWay) {
    struct Case {
        Vector3 checkerAt;
        Vector3 unitFrom;
    };
    const Case cases[] = {
        {{3.5f, kFloorY, 16.8f}, {3.0f, kFloorY, 16.5f}},   // beside the road's mouth
        {{4.5f, kFloorY, 16.6f}, {3.0f, kFloorY, 18.0f}},   // just before it
        {{4.5f, kFloorY, 16.6f}, {4.25f, kFloorY, 17.5f}},
    };
    // All cases share one road and one set of counters, so a failure in one case would also show
    // in the next.
    kit.CarveChannel(4.5f, 16.4f, -0.4f);
    kit.budget->SubtractClippingPoints(1.0f);
    SceneObject& unitObject = CreateObject("Unit");
    // The unit stays inactive during each road check and enters only after the road is accepted.
    unitObject.SetActive(false);
    auto& unit = unitObject.AddComponent<NavMeshAgent>();
    unit._speed = 1.1f;  // a small unit's agent
    unit._radius = 0.3f;
    unit._height = 1.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "checker at x " << c.checkerAt.x << " z " << c.checkerAt.z
                                        << ", unit from x " << c.unitFrom.x << " z " << c.unitFrom.z);
        kit.agent->Object().GetTransform().SetPosition(c.checkerAt);
        kit.hub->CallFinishDrawPath();
        ASSERT_EQ(failures.count, 0);
        // Off the mesh, the checker can no longer block other agents. The next case sets its
        // position anew before the check runs again.
        EXPECT_FALSE(kit.agent->IsOnNavMesh());

        unitObject.GetTransform().SetPosition(c.unitFrom);
        unitObject.SetActive(true);
        ASSERT_TRUE(unit.SetDestination(kDestination));
        // 1500 frames of 0.02 s make 30 s. From z 18 to 0 at speed 1.1 takes about 16.4 s in a
        // straight line, so only a unit that is stuck runs out of time.
        EXPECT_TRUE(kit.FrameUntil([&] { return unitObject.GetTransform().Position().z < 0.0f; }, 30 * 50))
            << "stopped at x " << unitObject.GetTransform().Position().x << " z "
            << unitObject.GetTransform().Position().z;
        // Taken out before the next case, so that it does not stand in the way of that check.
        unitObject.SetActive(false);
    }
}

TEST_F(PathCheckerTest, AnAgentThatFindsNoPathAtAllFailsTheRoadInsteadOfWaitingInDefense) {
    kit.CarveChannel(4.5f, 16.4f, -0.4f);
    kit.agent->Object().GetTransform().SetPosition({40.0f, kFloorY, 40.0f});  // off every mesh
    kit.budget->SubtractClippingPoints(1.0f);
    kit.hub->CallFinishDrawPath();
    EXPECT_EQ(failures.count, 1);
    EXPECT_EQ(spawns.count, 0);
    EXPECT_TRUE(kit.restorer->IsRestoring());
    EXPECT_EQ(kit.budget->CurrentPoints(), 100.0f);
    // The undo ends by itself and hands the stage back to drawing.
    ASSERT_TRUE(kit.FrameUntil([&] { return kit.hub->Stage() == LevelStages::DrawingPath; }));
}

TEST_F(PathCheckerTest, TheStartWaveButtonEndsDrawingAndTheRedrawButtonUndoesTheRoad) {
    kit.CarveChannel(4.5f, 16.4f, -0.4f);
    kit.budget->SubtractClippingPoints(1.0f);  // the first paying carve shows redraw
    EXPECT_TRUE(kit.redraw->IsEnabled);
    kit.checker->CheckDestinationAccessibility();
    ASSERT_TRUE(kit.startWave->IsEnabled);

    kit.redraw->OnPointerClick({});
    EXPECT_FALSE(kit.startWave->IsEnabled);
    EXPECT_FALSE(kit.redraw->IsEnabled);
    // A redraw keeps the stage at DrawingPath, unlike a failed road, which moves it to
    // RestoringFailedPath.
    EXPECT_EQ(kit.hub->Stage(), LevelStages::DrawingPath);
    EXPECT_TRUE(kit.restorer->IsRestoring());
    ASSERT_TRUE(kit.FrameUntil([&] { return !kit.restorer->IsRestoring(); }));

    kit.CarveChannel(4.5f, 16.4f, -0.4f);
    kit.budget->SubtractClippingPoints(1.0f);
    kit.checker->CheckDestinationAccessibility();
    // One click ends the drawing, has the road accepted and starts the wave, all before the next
    // line.
    kit.startWave->OnPointerClick({});
    EXPECT_EQ(spawns.count, 1);
    EXPECT_FALSE(kit.startWave->IsEnabled);
    EXPECT_EQ(kit.hub->Stage(), LevelStages::Defense);
}

}  // namespace
}  // namespace rollway::terraintest
