/*
 * Walks agents over a carved test board in a simulated world and checks where their objects end
 * up. The fixture builds the mesh before a test body starts, so an agent joins the active crowd as
 * soon as it is enabled; SetDestination then gives it a path, and the navigation step inside
 * world.Frame moves its object along it. Builds, warps and switching an agent on or off are
 * checked with no frame in between, as their effect must be immediate, while destroyed objects get
 * a frame to go.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "NavSceneKit.h"
#include "engine/navigation/NavigationRuntime.h"
#include "platform/Log.h"

namespace rollway::navtest {
namespace {

// Passed to AddBlock, this becomes a cube centred at x 4.5, z 8.5, 1.2 wide and 1 deep, which
// closes the corridor from wall to wall.
const Rect kCorridorBlock{3.9f, 8.0f, 5.1f, 9.0f};

class NavMeshAgentTest : public NavSceneTest {
protected:
    void SetUp() override {
        NavSceneTest::SetUp();
        board = &AddBoard(kStraightRoad);
        surface = &AddSurface();
        ASSERT_TRUE(surface->BuildNavMesh());
    }
    static int Placed() { return nav::NavigationRuntime::Get().PlacedAgentCount(); }
    // Kept so that tests can take the ground off the surface's layers or destroy the surface;
    // after such a Destroy and a frame the pointer must not be used again.
    SceneObject* board = nullptr;
    NavMeshSurface* surface = nullptr;
};

TEST_F(NavMeshAgentTest, WalksToTheEndOfTheCorridorAndItsObjectFollows) {
    const float offset = 0.5f;
    NavMeshAgent& agent = AddAgent(kEntrance, 2.0f, offset);
    ASSERT_TRUE(agent.IsOnNavMesh());
    ASSERT_TRUE(agent.SetDestination(kDestination));
    EXPECT_TRUE(agent.HasPath());
    EXPECT_EQ(agent.Destination(), kDestination);
    EXPECT_NEAR(agent.RemainingDistance(), 19.5f, 0.1f);

    const Transform& t = agent.GetTransform();
    world.Frame(kFrame);
    EXPECT_LT(t.Position().z, kEntrance.z) << "moves in the frame it was sent";
    EXPECT_GT(-agent.Velocity().z, 0.0f);

    // AddAgent puts the object 0.5 above the agent's base, so the arrival point is raised by the
    // same amount; otherwise the distance would stay near 0.5.
    const Vector3 end = kDestination + Vector3{0.0f, offset, 0.0f};
    float time = 0;
    // Ends on arrival or once 15 s have gone by, and the check of time after the loop tells the
    // two apart. At full speed the walk takes 19.5 / 2 = 9.75 s.
    for (; time < 15.0f && Vector3::Distance(t.Position(), end) > 0.05f; time += kFrame) {
        world.Frame(kFrame);
        const Vector3 p = t.Position();
        ASSERT_NEAR(p.y, kFloorY + offset, 0.03f);
        // Between the uncarved blocks the corridor walls stand at x 3.9 and 5.1, so these bounds
        // demand 0.2 of clearance on either side.
        if (p.z > 0 && p.z < 16) {
            ASSERT_TRUE(p.x > 4.1f && p.x < 4.9f) << p.x << " at z " << p.z;
        }
    }
    // 19.5 units at 2 units/s, with room for the slow arrival.
    EXPECT_LT(time, 15.0f) << "stopped at z " << t.Position().z;
    EXPECT_LT(agent.RemainingDistance(), 0.05f);
}

// SetUp has already built a mesh, so its surface must go first to get a world without one. Agents
// enabled in that state wait, and join once a build happens without any call from game code.
TEST_F(NavMeshAgentTest, AgentsCreatedBeforeTheFirstBuildArePlacedWhenItHappens) {
    Destroy(surface->Object());
    world.Frame(kFrame);
    ASSERT_EQ(NavMeshSurface::Active(), nullptr);

    NavMeshAgent& waiting = AddAgent(kEntrance);
    // Game code often places the object after adding the agent.
    NavMeshAgent& movedAfter = AddAgent({0.0f, 0.0f, 0.0f});
    const Vector3 spot{4.5f, kFloorY, 12.0f};
    // The agent was enabled at the origin and is moved while off the mesh. Placement has to use
    // the object's position at build time: the path checked below starts at z 12, not at 0.
    movedAfter.GetTransform().SetPosition(spot);
    EXPECT_FALSE(waiting.IsOnNavMesh());
    EXPECT_FALSE(waiting.SetDestination(kDestination));

    AddSurface(true);
    world.Frame(kFrame);  // the surface's Start builds
    ASSERT_NE(NavMeshSurface::Active(), nullptr);
    EXPECT_TRUE(waiting.IsOnNavMesh());
    EXPECT_TRUE(movedAfter.IsOnNavMesh());
    EXPECT_EQ(movedAfter.GetTransform().Position(), spot);

    ASSERT_TRUE(movedAfter.SetDestination(kDestination));
    NavMeshPath path;
    ASSERT_TRUE(movedAfter.CalculatePath(kDestination, path));
    EXPECT_NEAR(path.corners.front().z, spot.z, 0.05f);
    // RunUntilAt returns more than its limit when the agent does not arrive, so a result below the
    // limit is the proof of arrival.
    EXPECT_LT(RunUntilAt(movedAfter, kDestination, 10.0f), 10.0f);
}

TEST_F(NavMeshAgentTest, ResetPathStopsTheAgentWhereItIs) {
    NavMeshAgent& agent = AddAgent(kEntrance);
    ASSERT_TRUE(agent.SetDestination(kDestination));
    Run(1.0f);
    agent.ResetPath();
    EXPECT_FALSE(agent.HasPath());
    EXPECT_EQ(agent.Velocity(), Vector3{});
    EXPECT_EQ(agent.RemainingDistance(), 0.0f);
    const Vector3 stopped = agent.GetTransform().Position();
    // Shows that the agent had set off at all: one second at 2 units/s, less the speeding up,
    // covers about 1.75 units.
    EXPECT_LT(stopped.z, kEntrance.z - 1.0f);
    Run(1.0f);
    EXPECT_EQ(agent.GetTransform().Position(), stopped);
}

TEST_F(NavMeshAgentTest, WarpMovesTheAgentAndItsObjectOntoTheMesh) {
    const float offset = 0.25f;
    NavMeshAgent& agent = AddAgent(kEntrance, 2.0f, offset);
    ASSERT_TRUE(agent.SetDestination(kDestination));
    Run(0.5f);

    // Aimed 0.4 above the floor, the base snaps down and the object stands at kFloorY + 0.25, not
    // at kFloorY + 0.65.
    ASSERT_TRUE(agent.Warp({4.5f, kFloorY + 0.4f, 5.0f}));
    EXPECT_FALSE(agent.HasPath());
    const Vector3 p = agent.GetTransform().Position();
    EXPECT_NEAR(p.x, 4.5f, 0.01f);
    EXPECT_NEAR(p.y, kFloorY + offset, 0.03f) << "snapped onto the floor";
    EXPECT_NEAR(p.z, 5.0f, 0.01f);
    ASSERT_TRUE(agent.SetDestination(kDestination));
    EXPECT_LT(RunUntilAt(agent, kDestination + Vector3{0.0f, offset, 0.0f}, 5.0f), 5.0f);

    // Far from the mesh: the object goes there, the agent waits off the mesh.
    const Vector3 away{30.0f, 5.0f, 30.0f};
    const Vector3 awayObject = away + Vector3{0.0f, offset, 0.0f};
    // A false result still moves the object: the offset puts it at (30, 5.25, 30), where the
    // following frames must leave it.
    EXPECT_FALSE(agent.Warp(away));
    EXPECT_FALSE(agent.IsOnNavMesh());
    EXPECT_EQ(agent.GetTransform().Position(), awayObject);
    Run(0.2f);
    EXPECT_EQ(agent.GetTransform().Position(), awayObject);
}

TEST_F(NavMeshAgentTest, ObjectMovedByGameCodeIsFollowedNotPulledBack) {
    NavMeshAgent& agent = AddAgent(kEntrance);
    Transform& t = agent.GetTransform();
    // Idle: the object stays exactly where the game put it, and walks from there.
    const Vector3 spot{4.6f, kFloorY + 0.1f, 10.0f};
    t.SetPosition(spot);
    t.SetEulerAngles({0.0f, 90.0f, 0.0f});
    Run(0.5f);
    // The spot is 0.1 above the floor, so an idle agent that wrote its snapped position back to
    // the object would show here.
    EXPECT_EQ(t.Position(), spot);
    ASSERT_TRUE(agent.SetDestination(kEntrance));
    world.Frame(kFrame);
    // One frame at full speed covers 2 * 0.02 = 0.04 units, so staying within 0.05 shows that the
    // walk starts from the new spot and not from the entrance.
    EXPECT_NEAR(t.Position().z, spot.z, 0.05f);
    EXPECT_GT(t.Position().z, spot.z);

    // Walking: the agent is moved with its object and keeps going to its destination.
    Run(1.0f);
    const Vector3 back{4.5f, kFloorY, 2.0f};
    t.SetPosition(back);
    world.Frame(kFrame);
    EXPECT_LT(Vector3::Distance(t.Position(), back), 0.05f);
    // Unlike Warp, a move made through the transform keeps the path, so no second SetDestination
    // is needed.
    EXPECT_TRUE(agent.HasPath());
    EXPECT_LT(RunUntilAt(agent, kEntrance, 12.0f), 12.0f);

    // Turning the object each frame (as units facing their way do) does not stop it.
    ASSERT_TRUE(agent.SetDestination(kDestination));
    float time = 0;
    for (; time < 12.0f && Vector3::Distance(t.Position(), kDestination) > 0.05f; time += kFrame) {
        t.SetEulerAngles({0.0f, 180.0f + time, 0.0f});
        world.Frame(kFrame);
    }
    EXPECT_LT(time, 12.0f);
}

// The destination is given once; both rebuilds must find a way to it again without help from the
// test.
TEST_F(NavMeshAgentTest, KeepsWalkingAcrossRebuilds) {
    NavMeshAgent& agent = AddAgent(kEntrance);
    ASSERT_TRUE(agent.SetDestination(kDestination));
    Run(1.0f);

    // Blocked on the way: it walks as far as the mesh allows.
    SceneObject& block = AddBlock(kCorridorBlock);
    ASSERT_TRUE(surface->BuildNavMesh());
    EXPECT_TRUE(agent.IsOnNavMesh());
    EXPECT_TRUE(agent.HasPath());
    Run(6.0f);
    const float z = agent.GetTransform().Position().z;
    // Coming from higher z, the agent has to stop before the block's face at z 9. The unit of
    // slack leaves room for its radius, which keeps it off that face.
    EXPECT_GT(z, 9.0f);
    EXPECT_LT(z, 10.0f);

    // Opened again: it goes on to its destination.
    Destroy(block);
    world.Frame(kFrame);
    ASSERT_TRUE(surface->BuildNavMesh());
    EXPECT_LT(RunUntilAt(agent, kDestination, 8.0f), 8.0f);
}

TEST_F(NavMeshAgentTest, FailedRebuildLeavesAgentsWaitingUntilTheNextGoodOne) {
    NavMeshAgent& agent = AddAgent(kEntrance);
    ASSERT_TRUE(agent.SetDestination(kDestination));
    Run(1.0f);
    // Takes the ground off the surface's layer mask, so the rebuild has nothing to collect and
    // fails.
    board->SetLayer(kOtherLayer);
    {
        ScopedLogCapture log;
        ASSERT_FALSE(surface->BuildNavMesh());
    }
    EXPECT_FALSE(agent.IsOnNavMesh()) << "straight after the build";
    const Vector3 waiting = agent.GetTransform().Position();
    Run(0.5f);
    EXPECT_EQ(agent.GetTransform().Position(), waiting);

    board->SetLayer(kTerrainLayer);
    ASSERT_TRUE(surface->BuildNavMesh());
    EXPECT_TRUE(agent.IsOnNavMesh()) << "straight after the build";
    ASSERT_TRUE(agent.SetDestination(kDestination));
    EXPECT_LT(RunUntilAt(agent, kDestination, 12.0f), 12.0f);
}

TEST_F(NavMeshAgentTest, MovesOverToTheNextActiveSurfaceAndWaitsWithoutOne) {
    NavMeshAgent& agent = AddAgent(kEntrance);
    ASSERT_TRUE(agent.SetDestination(kDestination));
    Run(1.0f);

    // The surface built last becomes the active one, so the agent changes crowds while the first
    // surface still exists. Destroying the first afterwards must not take the agent along, and it
    // must count as placed once, not twice.
    NavMeshSurface& next = AddSurface();
    ASSERT_TRUE(next.BuildNavMesh());
    EXPECT_TRUE(agent.HasPath()) << "keeps its destination";
    Destroy(surface->Object());
    Run(1.0f);
    EXPECT_TRUE(agent.IsOnNavMesh());
    EXPECT_EQ(Placed(), 1);

    Destroy(next.Object());
    world.Frame(kFrame);
    EXPECT_FALSE(agent.IsOnNavMesh());
    EXPECT_EQ(Placed(), 0);
    const Vector3 waiting = agent.GetTransform().Position();
    Run(0.5f);
    EXPECT_EQ(agent.GetTransform().Position(), waiting);

    ASSERT_TRUE(AddSurface().BuildNavMesh());
    EXPECT_TRUE(agent.IsOnNavMesh());
    ASSERT_TRUE(agent.SetDestination(kDestination));
    EXPECT_LT(RunUntilAt(agent, kDestination, 12.0f), 12.0f);
}

TEST_F(NavMeshAgentTest, DisabledAgentLeavesTheCrowdAndDestroyedAgentsFreeTheirPlace) {
    NavMeshAgent& agent = AddAgent(kEntrance);
    AddAgent({4.5f, kFloorY, 5.0f});
    EXPECT_EQ(Placed(), 2);
    ASSERT_TRUE(agent.SetDestination(kDestination));
    Run(0.5f);

    agent.SetEnabled(false);
    EXPECT_EQ(Placed(), 1);
    EXPECT_FALSE(agent.IsOnNavMesh());
    EXPECT_FALSE(agent.HasPath());
    const Vector3 left = agent.GetTransform().Position();
    Run(0.5f);
    EXPECT_EQ(agent.GetTransform().Position(), left);

    agent.SetEnabled(true);
    EXPECT_EQ(Placed(), 2);
    EXPECT_TRUE(agent.IsOnNavMesh());
    EXPECT_FALSE(agent.HasPath()) << "a fresh start, standing where it was left";
    EXPECT_EQ(agent.GetTransform().Position(), left);

    Destroy(agent.Object());
    world.Frame(kFrame);
    EXPECT_EQ(Placed(), 1);
    // Far more agents come and go than the crowd holds at once.
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 100; ++i) Destroy(AddAgent(kEntrance).Object());
        world.Frame(kFrame);
    }
    NavMeshAgent& last = AddAgent(kEntrance);
    EXPECT_TRUE(last.IsOnNavMesh());
    EXPECT_EQ(Placed(), 2);
}

TEST_F(NavMeshAgentTest, SpeedAndPriorityTakeEffectAndBadValuesAreRefused) {
    NavMeshAgent& agent = AddAgent(kEntrance, 4.0f);
    // The agent joined the crowd at 4 units/s, so the change has to reach it there; at the old
    // speed it would go well past the 2 units expected below.
    agent.SetSpeed(1.0f);
    EXPECT_EQ(agent.Speed(), 1.0f);
    ASSERT_TRUE(agent.SetDestination(kDestination));
    Run(2.0f);
    // 2 s at 1 unit/s, less the short acceleration.
    EXPECT_NEAR(kEntrance.z - agent.GetTransform().Position().z, 2.0f, 0.15f);
    {
        ScopedLogCapture log;
        agent.SetSpeed(-1.0f);
        // NaN compares false with every number, so a plain test for speed < 0 would let it
        // through.
        agent.SetSpeed(std::nanf(""));
        EXPECT_EQ(log.Lines().size(), 2u) << log.Joined();
    }
    EXPECT_EQ(agent.Speed(), 1.0f);

    // Pairs of the value given and the value kept: priorities are clamped to 0..99 instead of
    // refused, so 150 becomes 99 and -5 becomes 0.
    const int cases[][2] = {{-5, 0}, {0, 0}, {42, 42}, {99, 99}, {150, 99}};
    for (const auto& [given, kept] : cases) {
        agent.SetAvoidancePriority(given);
        EXPECT_EQ(agent.AvoidancePriority(), kept) << given;
    }
}

TEST_F(NavMeshAgentTest, AgentTheCrowdRefusesWaitsToldOnceAndJoinsWhenItCan) {
    NavMeshAgent* agent = nullptr;
    {
        ScopedLogCapture log;
        // Made by hand because AddAgent takes no radius and activates the unit itself; the radius
        // of 0 has to be set before the agent is enabled.
        SceneObject& unit = CreateObject("Unit");
        unit.SetActive(false);
        unit.GetTransform().SetPosition(kEntrance);
        agent = &unit.AddComponent<NavMeshAgent>();
        agent->_radius = 0.0f;
        unit.SetActive(true);
        Run(0.5f);
        EXPECT_FALSE(agent->IsOnNavMesh());
        // About 25 frames pass with the agent refused, and still a single line may be logged.
        EXPECT_EQ(log.Lines().size(), 1u) << log.Joined();
    }
    agent->_radius = 0.3f;  // the next navigation update takes it
    world.Frame(kFrame);
    EXPECT_TRUE(agent->IsOnNavMesh());
    ASSERT_TRUE(agent->SetDestination(kDestination));
    EXPECT_LT(RunUntilAt(*agent, kDestination, 15.0f), 15.0f);
}

TEST_F(NavMeshAgentTest, ReservedRoomIsMadeInTheCrowdsThatBecomeActive) {
    nav::NavigationRuntime& runtime = nav::NavigationRuntime::Get();
    NavMesh::ReserveAgents(400);
    EXPECT_EQ(runtime.ActiveState()->crowd.Capacity(), 400) << "the active crowd at once";
    // The reservation belongs to the runtime and not to one crowd, so it must also reach a crowd
    // whose surface is built later.
    NavMeshSurface& next = AddSurface();
    ASSERT_TRUE(next.BuildNavMesh());
    EXPECT_EQ(runtime.ActiveState(), next._state.get());
    EXPECT_EQ(next._state->crowd.Capacity(), 400) << "a crowd activated later";
    NavMesh::ReserveAgents(1 << 30);
    EXPECT_EQ(runtime.ReservedAgents(), nav::NavigationRuntime::kMaxReservedAgents) << "a wild count is capped";
    // The runtime outlasts this test, so the test ends by asking for 0 and does not leave its
    // large request standing.
    NavMesh::ReserveAgents(0);
}

TEST_F(NavMeshAgentTest, StepsByScaledTime) {
    NavMeshAgent& agent = AddAgent(kEntrance);
    ASSERT_TRUE(agent.SetDestination(kDestination));
    // The scale sits in the fixture's own world, which is new for each test, so it needs no
    // putting back.
    world.Time().timeScale = 0.0f;
    Run(1.0f);
    EXPECT_EQ(agent.GetTransform().Position().z, kEntrance.z);
    world.Time().timeScale = 0.5f;
    Run(2.0f);
    // 2 s of real time at half speed: 1 s at 2 units/s, less the quarter unit of speeding up.
    EXPECT_NEAR(kEntrance.z - agent.GetTransform().Position().z, 1.75f, 0.1f);
}

}  // namespace
}  // namespace rollway::navtest
