// The per-frame navigation update must not allocate: every operator new is counted while it runs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "NavSceneKit.h"

// Counting allocations replaces the global allocator; the sanitizer build keeps its own
// (libraries that allocate through it would be freed through ours).
#if !defined(__SANITIZE_ADDRESS__)

#include "support/CountingAllocator.h"

namespace rollway::navtest {
namespace {

using NavigationStepAllocationTest = NavSceneTest;

TEST_F(NavigationStepAllocationTest, WalkingAgentsAndMovedObjectsAllocateNothing) {
    AddBoard(kStraightRoad);
    ASSERT_TRUE(AddSurface().BuildNavMesh());
    NavMeshAgent& walker = AddAgent(kEntrance);
    NavMeshAgent& idle = AddAgent({4.5f, kFloorY, 4.0f});
    NavMeshAgent& gone = AddAgent({4.5f, kFloorY, 6.0f});
    ASSERT_TRUE(walker.SetDestination(kDestination));
    Run(0.5f);  // warm up: first steps may size the crowd's own buffers
    Destroy(gone.Object());
    world.Frame(kFrame);

    const auto step = world.Systems().navigation;
    ASSERT_TRUE(step);
    g_counting = true;
    g_allocations = 0;
    for (int i = 0; i < 100; ++i) {
        if (i % 10 == 0) idle.GetTransform().SetPosition({4.5f, kFloorY, 4.0f + 0.01f * static_cast<float>(i)});
        step(kFrame);
    }
    g_counting = false;
    EXPECT_EQ(g_allocations, 0);
    EXPECT_LT(walker.GetTransform().Position().z, kEntrance.z - 2.0f);
}

}  // namespace
}  // namespace rollway::navtest

#endif  // !__SANITIZE_ADDRESS__
