/*
 * Walks agents over a navigation mesh and checks where they go, how they give way and what
 * survives a change of mesh or capacity. The fixture carves a board along the given road
 * rectangles, builds the mesh from the resulting triangles and keeps one crowd attached to that
 * mesh. A test adds agents, gives them destinations and advances the crowd in steps of kStep. Some
 * tests rebuild or clear the mesh under the living crowd, which has to pick up the change in its
 * next updates; others make a crowd of their own on the same mesh to vary priority, radius or
 * capacity.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "../../../bench/NavTestGeometry.h"
#include "engine/navigation/NavCrowd.h"

namespace rollway::nav {
namespace {

using navtest::kFloorY;

using navtest::kDestination;
using navtest::kEntrance;
// Seconds per update, so 50 updates make one second of walking.
constexpr float kStep = 0.02f;

class NavCrowdTest : public ::testing::Test {
protected:
    void SetUp() override { Build(navtest::kStraightRoad); }
    // Also called in the middle of a test to swap the mesh under existing agents. ASSERT_TRUE
    // leaves just this function: after a failure in SetUp gtest skips the test body, but a test
    // that calls Build itself carries on, already marked as failed.
    void Build(const std::vector<navtest::Rect>& road) {
        const navtest::Soup soup = navtest::CarvedBoard(road);
        ASSERT_TRUE(mesh.Build(soup.vertices, soup.indices)) << mesh.LastError();
    }
    // The speed of 2 units per second is what the time limits in the tests are reckoned from. The
    // result may be kNoAgent, so tests that depend on the agent check it.
    AgentId AddWalker(Vector3 at = kEntrance) {
        AgentParams params;
        params.speed = 2.0f;
        return crowd.AddAgent(at, params);
    }
    // The float sum in t gathers rounding error, so the number of updates can be one off from
    // seconds / kStep. Checks after a Run should leave room for that.
    void Run(float seconds) {
        for (float t = 0; t < seconds; t += kStep) crowd.Update(kStep);
    }
    // Must stay declared before crowd: members are built in this order and destroyed in reverse,
    // and the crowd is constructed from the mesh.
    NavMesh mesh;
    NavCrowd crowd{mesh};
};

TEST_F(NavCrowdTest, AgentWalksTheCorridorToItsEnd) {
    const AgentId agent = AddWalker();
    ASSERT_NE(agent, kNoAgent);
    ASSERT_TRUE(crowd.IsOnMesh(agent));
    ASSERT_TRUE(crowd.SetDestination(agent, kDestination));
    // The distance is known as soon as the destination is set, before any update has run.
    EXPECT_NEAR(crowd.RemainingDistance(agent), 19.5f, 0.1f);
    float t = 0;
    // 19.5 units at 2 units/s; the bound leaves room for acceleration and the slow arrival.
    for (; t < 15.0f && Vector3::Distance(crowd.GetPosition(agent), kDestination) > 0.05f; t += kStep) {
        crowd.Update(kStep);
        const Vector3 p = crowd.GetPosition(agent);
        ASSERT_NEAR(p.y, kFloorY, 0.03f);
        // Along this stretch of road the agent must keep within 0.4 of the centre line at x 4.5.
        // Nearer the two ends its x is left unchecked.
        if (p.z > 0 && p.z < 16) {
            ASSERT_TRUE(p.x > 4.1f && p.x < 4.9f) << p.x << " at z " << p.z;
        }
    }
    // The loop stops on arrival or on time, and t tells which. Without acceleration the walk would
    // take 19.5 / 2 = 9.75 seconds.
    EXPECT_LT(t, 15.0f) << "stopped at z " << crowd.GetPosition(agent).z;
    EXPECT_LT(crowd.RemainingDistance(agent), 0.05f);
}

TEST_F(NavCrowdTest, NewDestinationMovesTheAgentInTheNextUpdate) {
    const AgentId agent = AddWalker({4.5f, kFloorY, 8.0f});
    ASSERT_TRUE(crowd.SetDestination(agent, kDestination));
    const Vector3 before = crowd.GetPosition(agent);
    crowd.Update(0.0f);
    EXPECT_EQ(crowd.GetPosition(agent), before) << "no time, no movement";
    crowd.Update(kStep);
    // The destination lies towards smaller z, so progress shows as a falling z.
    EXPECT_LT(crowd.GetPosition(agent).z, before.z);

    Run(1.0f);
    // Turning back: the very next step already brakes towards the new end.
    const float speedTowardsOldEnd = -crowd.GetVelocity(agent).z;
    ASSERT_GT(speedTowardsOldEnd, 1.0f);
    ASSERT_TRUE(crowd.SetDestination(agent, kEntrance));
    crowd.Update(kStep);
    EXPECT_LT(-crowd.GetVelocity(agent).z, speedTowardsOldEnd);
}

TEST_F(NavCrowdTest, ZeroTimeStepMovesNobody) {
    // Overlapping agents would be pushed apart by any real step.
    const AgentId a = AddWalker({4.5f, kFloorY, 8.0f});
    // This agent gets no destination, so when it moves after the real step at the end, being
    // pushed by its neighbour is the cause.
    const AgentId b = AddWalker({4.55f, kFloorY, 8.05f});
    ASSERT_TRUE(crowd.SetDestination(a, kDestination));
    const Vector3 pa = crowd.GetPosition(a), pb = crowd.GetPosition(b);
    crowd.Update(0.0f);
    EXPECT_EQ(crowd.GetPosition(a), pa);
    EXPECT_EQ(crowd.GetPosition(b), pb);
    crowd.Update(kStep);
    EXPECT_NE(crowd.GetPosition(b), pb);
}

TEST_F(NavCrowdTest, MoreImportantAgentHoldsItsCourseWhenTwoMeet) {
    Build({{-1.0f, -1.0f, 10.0f, 17.0f}});  // every block carved: open floor
    // Runs with the priorities both ways round, so that the result must follow the priority and
    // not the order in which the agents were added. The lower number is the more important one.
    for (const auto& [priorityA, priorityB] : {std::pair{0, 99}, std::pair{99, 0}}) {
        NavCrowd pair(mesh);
        AgentParams params;
        params.speed = 1.5f;
        params.priority = priorityA;
        const AgentId a = pair.AddAgent({1.0f, kFloorY, 8.0f}, params);
        params.priority = priorityB;
        // Starts 0.05 beside the other's line, so the two do not meet exactly head-on. Swerve is
        // measured from z 8, so up to 0.05 of this agent's value comes from its start.
        const AgentId b = pair.AddAgent({8.0f, kFloorY, 8.05f}, params);
        ASSERT_TRUE(pair.SetDestination(a, {8.0f, kFloorY, 8.0f}));
        ASSERT_TRUE(pair.SetDestination(b, {1.0f, kFloorY, 8.0f}));
        float swerveA = 0, swerveB = 0;
        // 400 updates are 8 seconds. The agents start 7 units apart and close at up to 3 units per
        // second, so they meet after a little over 2 seconds and have time to pass.
        for (int i = 0; i < 400; ++i) {
            pair.Update(kStep);
            swerveA = std::max(swerveA, std::abs(pair.GetPosition(a).z - 8.0f));
            swerveB = std::max(swerveB, std::abs(pair.GetPosition(b).z - 8.0f));
        }
        const float important = priorityA < priorityB ? swerveA : swerveB;
        const float other = priorityA < priorityB ? swerveB : swerveA;
        EXPECT_LT(important * 2.0f, other) << priorityA << " vs " << priorityB;
    }
}

TEST_F(NavCrowdTest, StandingAgentDoesNotPinAWalkerToAWall) {
    // An agent left standing on the entrance platform (the road checker) must not hold a
    // walker against the platform's front wall: the walker has to get round the corner into
    // the road however hard it gives way.
    struct Walker {
        float radius, speed;
    };
    // Three kinds of walker, four priorities and 14 starting places (x from 0.5 to 8.5 in steps of
    // 0.5, without 4, 4.5 and 5) make 168 runs, each in a new crowd so that no earlier walker is
    // in the way.
    for (const Walker kind : {Walker{0.25f, 1.2f}, Walker{0.32f, 0.95f}, Walker{0.42f, 0.75f}}) {
        for (const int priority : {0, 40, 70, 99}) {
            for (float x = 0.5f; x < 8.6f; x += 0.5f) {
                if (x > 3.5f && x < 5.5f) continue;  // in front of the road
                NavCrowd pair(mesh);
                AgentParams standing;
                standing.speed = 0.0f;
                ASSERT_NE(pair.AddAgent(kEntrance, standing), kNoAgent);
                AgentParams params;
                params.radius = kind.radius;
                params.speed = kind.speed;
                params.priority = priority;
                const AgentId walker = pair.AddAgent({x, kFloorY, 16.35f}, params);
                ASSERT_TRUE(pair.SetDestination(walker, {4.5f, kFloorY, 5.0f}));
                float t = 0;
                // Passing z 12 means the walker is well inside the road. The longest way is about
                // 4 units sideways and 4.35 forward, some 11 seconds at the slowest speed of 0.75,
                // so 40 seconds leaves ample room for giving way.
                for (; t < 40.0f && pair.GetPosition(walker).z > 12.0f; t += kStep) pair.Update(kStep);
                const Vector3 p = pair.GetPosition(walker);
                EXPECT_LT(p.z, 12.0f) << "radius " << kind.radius << ", priority " << priority << ", from x " << x
                                      << ": held at (" << p.x << ", " << p.z << ")";
            }
        }
    }
}

TEST_F(NavCrowdTest, ClearPathStopsTheAgentWhereItIs) {
    const AgentId agent = AddWalker();
    ASSERT_TRUE(crowd.SetDestination(agent, kDestination));
    Run(1.0f);
    ASSERT_TRUE(crowd.ClearPath(agent));
    EXPECT_FALSE(crowd.HasPath(agent));
    // The velocity is zero at once, with no update in between, and the second Run shows that the
    // agent does not drift on.
    EXPECT_EQ(crowd.GetVelocity(agent), Vector3{});
    const Vector3 stopped = crowd.GetPosition(agent);
    EXPECT_LT(stopped.z, 17.0f);
    Run(1.0f);
    EXPECT_EQ(crowd.GetPosition(agent), stopped);
}

TEST_F(NavCrowdTest, TeleportSnapsToTheMeshAndDropsThePath) {
    const AgentId agent = AddWalker();
    ASSERT_TRUE(crowd.SetDestination(agent, kDestination));
    Run(0.5f);
    // The given y is not the floor's height; the agent has to land on the mesh at kFloorY. Its
    // path started from the old place and is dropped, so a caller must set the destination again.
    ASSERT_TRUE(crowd.Teleport(agent, {4.5f, -0.3f, 5.0f}));
    EXPECT_NEAR(Vector3::Distance(crowd.GetPosition(agent), {4.5f, kFloorY, 5.0f}), 0.0f, 0.02f);
    EXPECT_FALSE(crowd.HasPath(agent));

    // Too far from any polygon: it waits there, off the mesh, and cannot be sent anywhere.
    const Vector3 away{4.5f, kFloorY, 30.0f};
    // False does not mean that nothing happened: the agent has been moved to this point, as the
    // last check shows, but it has no mesh under it.
    EXPECT_FALSE(crowd.Teleport(agent, away));
    EXPECT_FALSE(crowd.IsOnMesh(agent));
    EXPECT_FALSE(crowd.SetDestination(agent, kDestination));
    Run(0.2f);
    EXPECT_EQ(crowd.GetPosition(agent), away);
}

TEST_F(NavCrowdTest, AgentAddedWithoutAMeshIsPlacedByTheNextBuild) {
    // SetUp has already built a mesh, so it is emptied first. Adding an agent must still give a
    // valid id; what fails until the next build is setting a destination.
    mesh.Clear();
    const AgentId agent = AddWalker();
    ASSERT_NE(agent, kNoAgent);
    EXPECT_FALSE(crowd.IsOnMesh(agent));
    EXPECT_FALSE(crowd.SetDestination(agent, kDestination));
    Build(navtest::kStraightRoad);
    crowd.Update(kStep);
    EXPECT_TRUE(crowd.IsOnMesh(agent));
    EXPECT_TRUE(crowd.SetDestination(agent, kDestination));
}

TEST_F(NavCrowdTest, RebuildReplansTheWalkOnTheNewMesh) {
    const AgentId agent = AddWalker();
    ASSERT_TRUE(crowd.SetDestination(agent, kDestination));
    Run(2.0f);
    // No destination is set again after this. The crowd has to remember the goal and plan towards
    // it on the new mesh, ending at the reachable point before the blocked cell.
    Build(navtest::kBlockedRoad);
    Run(10.0f);
    const Vector3 held = crowd.GetPosition(agent);
    EXPECT_GT(held.z, 9.0f) << "walked through the filled cell";
    EXPECT_LT(held.z, 10.0f) << "stopped short of the filled cell";
    // Still having a path while blocked is what lets the agent walk on by itself once the road is
    // open again.
    EXPECT_TRUE(crowd.HasPath(agent));

    Build(navtest::kStraightRoad);
    Run(8.0f);
    EXPECT_LT(Vector3::Distance(crowd.GetPosition(agent), kDestination), 0.1f);
}

TEST_F(NavCrowdTest, RemovedIdStaysInvalidWhenItsSlotIsReused) {
    const AgentId first = AddWalker();
    ASSERT_TRUE(crowd.RemoveAgent(first));
    const AgentId second = AddWalker();
    ASSERT_NE(second, kNoAgent);
    // The second agent may sit in the slot the first one left, so an id has to hold more than the
    // slot. Otherwise the calls below would steer or remove the newcomer through the old id.
    EXPECT_NE(first, second);
    EXPECT_FALSE(crowd.Contains(first));
    EXPECT_FALSE(crowd.SetDestination(first, kDestination));
    EXPECT_FALSE(crowd.Teleport(first, kEntrance));
    EXPECT_FALSE(crowd.ClearPath(first));
    EXPECT_FALSE(crowd.SetSpeed(first, 1.0f));
    EXPECT_FALSE(crowd.RemoveAgent(first));
    EXPECT_FALSE(crowd.RemoveAgent(kNoAgent));
    EXPECT_TRUE(crowd.Contains(second));
    EXPECT_EQ(crowd.AgentCount(), 1);
}

TEST_F(NavCrowdTest, FullCrowdGrowsAndEveryAgentWalksOnAsBefore) {
    NavCrowd small{mesh, 4};
    AgentParams params;
    params.speed = 2.0f;
    std::vector<AgentId> ids;
    for (int i = 0; i < 4; ++i) {
        ids.push_back(small.AddAgent({3.9f + 0.4f * static_cast<float>(i), kFloorY, 18.0f - static_cast<float>(i)}, params));
        ASSERT_NE(ids.back(), kNoAgent);
        ASSERT_TRUE(small.SetDestination(ids.back(), kDestination));
    }
    // One second of walking gives the agents speed and a partly used path, so there is something
    // to lose when the crowd grows.
    for (int i = 0; i < 50; ++i) small.Update(kStep);
    ASSERT_TRUE(small.RemoveAgent(ids[1]));
    const AgentId removed = ids[1];
    // Keeps ids in step with before: entries 0 to 2 are the survivors in both, and agents added
    // later come after them.
    ids.erase(ids.begin() + 1);
    struct Seen {
        Vector3 position, velocity;
        float remaining;
    };
    std::vector<Seen> before;
    for (AgentId id : ids) before.push_back({small.GetPosition(id), small.GetVelocity(id), small.RemainingDistance(id)});

    // The free slot is taken first; the next agent finds the crowd full and it grows.
    ids.push_back(small.AddAgent({4.5f, kFloorY, 18.0f}, params));
    EXPECT_EQ(small.Capacity(), 4);
    // Three survivors and one newcomer fill the four places, so this fifth agent forces the
    // growth.
    ids.push_back(small.AddAgent({4.2f, kFloorY, 17.5f}, params));
    ASSERT_NE(ids.back(), kNoAgent);
    EXPECT_GT(small.Capacity(), 4);
    EXPECT_EQ(small.AgentCount(), 5);
    EXPECT_FALSE(small.Contains(removed)) << "a removed id stays invalid across the growth";
    for (size_t i = 0; i < before.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(small.Contains(ids[i]));
        // No update has run since the values were taken, so position and velocity must match
        // exactly. Just the remaining distance is given a small tolerance.
        EXPECT_EQ(small.GetPosition(ids[i]), before[i].position);
        EXPECT_EQ(small.GetVelocity(ids[i]), before[i].velocity);
        EXPECT_TRUE(small.HasPath(ids[i])) << "it keeps its destination";
        EXPECT_NEAR(small.RemainingDistance(ids[i]), before[i].remaining, 1e-4f);
    }
    // Just the two newcomers are sent off. The survivors must arrive on the destination they had
    // before the growth.
    for (size_t i = before.size(); i < ids.size(); ++i) ASSERT_TRUE(small.SetDestination(ids[i], kDestination));
    for (int i = 0; i < static_cast<int>(60.0f / kStep); ++i) {
        small.Update(kStep);
        // Five agents cannot all stand on one point, so being within 1.5 units of it along z
        // counts as arrived. The loop gives up after about 60 seconds of walking.
        if (std::all_of(ids.begin(), ids.end(),
                        [&](AgentId id) { return small.GetPosition(id).z < kDestination.z + 1.5f; }))
            break;
    }
    for (AgentId id : ids) EXPECT_LT(small.GetPosition(id).z, kDestination.z + 1.5f) << "every agent arrives";
}

TEST_F(NavCrowdTest, ReservedRoomIsMadeAtOnceAndNeverShrinks) {
    EXPECT_EQ(crowd.Capacity(), NavCrowd::kDefaultCapacity);
    EXPECT_TRUE(crowd.Reserve(300));
    EXPECT_EQ(crowd.Capacity(), 300);
    // Asking for less than there is succeeds and changes nothing.
    EXPECT_TRUE(crowd.Reserve(10));
    EXPECT_EQ(crowd.Capacity(), 300);
    for (int i = 0; i < 300; ++i) {
        // Places the agents in one row from x 0.5 to about 8.27, just 0.026 apart. They overlap
        // heavily, which must not keep any of them from being added or placed on the mesh.
        const AgentId id = AddWalker({0.5f + 0.026f * static_cast<float>(i), kFloorY, 18.0f});
        ASSERT_NE(id, kNoAgent) << i;
        EXPECT_TRUE(crowd.IsOnMesh(id)) << i;
    }
    EXPECT_EQ(crowd.Capacity(), 300) << "no growth for the reserved agents";
    // One more than was reserved: the reservation is no upper limit, and the crowd still accepts
    // the agent.
    EXPECT_NE(AddWalker(), kNoAgent);
    EXPECT_EQ(crowd.AgentCount(), 301);
}

}  // namespace
}  // namespace rollway::nav
