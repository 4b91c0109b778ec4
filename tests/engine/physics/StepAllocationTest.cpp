// Once a level has settled into its routine, a physics step and the queries between steps
// take no memory from the heap: units walking in and out of ranges, balls bouncing, rays.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "ComponentTestKit.h"

// Counting allocations replaces the global allocator; the sanitizer build keeps its own
// (libraries that allocate through it would be freed through ours).
#if !defined(__SANITIZE_ADDRESS__)

#include "support/CountingAllocator.h"

namespace rollway::physics {
namespace {

using namespace componentkit;

class StepAllocations : public PhysicsComponentTest {};

class Crossings : public Component {
public:
    ROLLWAY_COMPONENT(Crossings)
    void OnTriggerEnter(Collider&) override { ++count; }
    void OnTriggerExit(Collider&) override { ++count; }
    int count = 0;
};

TEST_F(StepAllocations, SteadyStepsAndQueriesAllocateNothing) {
    SceneObject& floor = Object("Floor", {0, -0.5f, 0});
    Box(floor, {30, 1, 30});
    for (int i = 0; i < 3; ++i) {
        SceneObject& range = Object("Range", {-3.0f + 3.0f * i, 0, 0});
        Sphere(range, 1.0f, true);
        range.AddComponent<Crossings>();
    }
    std::vector<Transform*> units;
    for (int i = 0; i < 20; ++i) {
        SceneObject& unit = Object("Unit", {-4.0f + 0.4f * i, 1.0f, -5.0f});
        Capsule(unit);
        Body(unit, true);
        units.push_back(&unit.GetTransform());
    }
    for (int i = 0; i < 5; ++i) {
        SceneObject& ball = Object("Ball", {-2.0f + i, 3.0f, 2.0f});
        Sphere(ball, 0.25f, false)._bounciness = 0.5f;
        Body(ball, false);
    }
    Collider* overlaps[8];
    RaycastHit hits[4];
    auto step = [&](int i) {
        // Back and forth through the ranges, 40 steps each way.
        float z = -5.0f + 0.25f * static_cast<float>(i % 80 < 40 ? i % 40 : 40 - i % 40);
        for (Transform* t : units) t->SetPosition({t->Position().x, 1.0f, z});
        world.RunOnePhysicsStep();
        RaycastHit hit;
        Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit, 10.0f);
        Physics::OverlapSphereNonAlloc({0, 0, 0}, 3.0f, overlaps, 8);
        Physics::SphereCastNonAlloc({-6, 1, z}, 0.2f, {1, 0, 0}, hits, 4, 12.0f);
    };
    for (int i = 0; i < 240; ++i) step(i);

    g_allocations = 0;
    g_counting = true;
    for (int i = 240; i < 480; ++i) step(i);
    g_counting = false;
    EXPECT_EQ(g_allocations, 0);
    EXPECT_GT(FindObjectOfType<Crossings>()->count, 10) << "the ranges were crossed";
}

// A pooled projectile is switched on for a shot and off when it lands, many times a second;
// once each kind has been through once, that takes no memory either.
TEST_F(StepAllocations, PooledBodiesSwitchedOffAndOnAgainAllocateNothing) {
    SceneObject& floor = Object("Floor", {0, -0.5f, 0});
    Box(floor, {30, 1, 30});
    std::vector<SceneObject*> shots;
    for (int i = 0; i < 6; ++i) {
        SceneObject& shot = Object("Shot", {-3.0f + i, 2.0f, 0});
        Sphere(shot, 0.2f, false);
        Body(shot, i % 2 == 0);  // kinematic and dynamic ones
        shots.push_back(&shot);
    }
    auto cycle = [&](int i) {
        SceneObject& shot = *shots[static_cast<size_t>(i) % shots.size()];
        shot.SetActive(!shot.ActiveSelf());
        world.RunOnePhysicsStep();
    };
    for (int i = 0; i < 24; ++i) cycle(i);

    g_allocations = 0;
    g_counting = true;
    for (int i = 24; i < 120; ++i) cycle(i);
    g_counting = false;
    EXPECT_EQ(g_allocations, 0);
}

}  // namespace
}  // namespace rollway::physics

#endif  // !__SANITIZE_ADDRESS__
