// Ray casts, overlaps and sweeps, and what layers let through.
#include <gtest/gtest.h>

#include "PhysicsTestKit.h"

namespace rollway::physics {
namespace {

using namespace testkit;

constexpr int kNear = 3;
constexpr int kFar = 5;

// Two unit boxes on the z axis with front faces at 4.5 and 9.5. They differ in layer and user
// value, so a test can filter for either one and tell which was hit.
class Queries : public ::testing::Test {
protected:
    void SetUp() override {
        BodyDesc nearBox = StaticDesc(ShapeDesc::Box({1, 1, 1}), {0, 0, 5});
        nearBox.layer = kNear;
        nearBox.user = 11;
        nearId = world.CreateBody(nearBox);
        BodyDesc farBox = StaticDesc(ShapeDesc::Box({1, 1, 1}), {0, 0, 10});
        farBox.layer = kFar;
        farBox.user = 22;
        farId = world.CreateBody(farBox);
    }
    PhysicsWorld world;
    BodyId nearId = kNoBody, farId = kNoBody;
};

TEST_F(Queries, RayReturnsTheClosestHitWithinMaskAndLength) {
    enum Expect { None, Near, Far };
    struct Case { uint32_t mask; float length; Expect expected; float distance; };
    // The last length stops 0.1 short of the near face at 4.5, and layer 7 holds no body.
    const Case cases[] = {
        {kAllLayers, 100, Near, 4.5f},
        {1u << kFar, 100, Far, 9.5f},
        {1u << kNear, 100, Near, 4.5f},
        {1u << 7, 100, None, 0},
        {kAllLayers, 4.4f, None, 0},  // too short
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        // The direction has length 2 on purpose: the expected 4.5 is in world units, where
        // counting in multiples of the direction would give 2.25.
        bool found = world.Raycast({0, 0, 0}, {0, 0, 2}, c.length, c.mask, hit);
        // A mismatch must end the test here, because the checks below read a hit that only a
        // successful cast is expected to fill.
        ASSERT_EQ(found, c.expected != None) << "mask " << c.mask << " length " << c.length;
        if (!found) continue;
        EXPECT_EQ(hit.body, c.expected == Near ? nearId : farId);
        EXPECT_EQ(hit.user, hit.body == nearId ? 11u : 22u);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        // The ray starts at the origin and runs along z, so the hit's z equals its distance.
        EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
        EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    }
}

TEST_F(Queries, RayStartingInsideABodyDoesNotReportIt) {
    RaycastHit hit;
    // The origin is the near box's centre, so the first body left to report is the far one.
    ASSERT_TRUE(world.Raycast({0, 0, 5}, {0, 0, 1}, 100, kAllLayers, hit));
    EXPECT_EQ(hit.body, farId);
    // Nor the back of a ground triangle.
    GridMesh ground(2, 5, -1);
    world.CreateBody(ground.Desc());
    // Upwards from below the ground, which faces up. The point (2, 2) lies inside one triangle,
    // away from the cell's diagonal x + z = 5, so neither this ray nor the next depends on how a
    // shared edge is treated.
    EXPECT_FALSE(world.Raycast({2, -3, 2}, {0, 1, 0}, 10, kAllLayers, hit));
    ASSERT_TRUE(world.Raycast({2, 3, 2}, {0, -1, 0}, 10, kAllLayers, hit));
    EXPECT_NEAR(hit.point.y, -1.0f, 1e-4f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
}

TEST_F(Queries, TriggersAreHitByQueries) {
    // Its surface at z = 1.5 lies before the near box, so a query that ignored triggers would
    // return that box instead.
    BodyId trigger = world.CreateBody(StaticDesc(ShapeDesc::Sphere(0.5f), {0, 0, 2}, true));
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1}, 100, kAllLayers, hit));
    EXPECT_EQ(hit.body, trigger);
    BodyId out[4];
    // The query reaches down to z = 2.4 and the trigger up to 2.5, while the near box starts at
    // 4.5 and stays out.
    ASSERT_EQ(world.OverlapSphere({0, 0, 3}, 0.6f, kAllLayers, out, 4), 1);
    EXPECT_EQ(out[0], trigger);
}

TEST_F(Queries, OverlapFiltersByMaskAndIsExactAtTheSurface) {
    BodyId out[4];
    // The centre is 2 away from both facing sides, at 5.5 and 9.5. A radius of 2.05 reaches both,
    // and 1.95 falls 0.05 short of each.
    EXPECT_EQ(world.OverlapSphere({0, 0, 7.5f}, 2.05f, kAllLayers, out, 4), 2);
    ASSERT_EQ(world.OverlapSphere({0, 0, 7.5f}, 2.05f, 1u << kFar, out, 4), 1);
    EXPECT_EQ(out[0], farId);
    EXPECT_EQ(world.OverlapSphere({0, 0, 7.5f}, 1.95f, kAllLayers, out, 4), 0);
}

TEST(QueryFreshness, QueriesSeeBodiesWhereTheyAreNow) {
    PhysicsWorld world;
    // Without gravity the shot stays at height 0 and z = 20, so only its x has to be read back.
    world.SetGravity({0, 0, 0});
    BodyId walker = world.CreateBody(KinematicDesc(ShapeDesc::Capsule(0.3f, 2), {0, 0, 0}));
    BodyId shot = world.CreateBody(DynamicDesc(ShapeDesc::Sphere(0.2f), {0, 0, 20}));
    // 25 units a second is 0.5 a step, more than the sphere's diameter of 0.4. A query shape one
    // step behind would end at x - 0.3, and the ray down at x would miss it.
    world.SetVelocity(shot, {25, 0, 0});
    for (int i = 0; i < 10; ++i) world.Step(kStep);
    world.SetPose(walker, {10, 0, 0}, Quaternion::Identity());  // no step since
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast({10, 0, -5}, {0, 0, 1}, 10, kAllLayers, hit));
    EXPECT_EQ(hit.body, walker);
    float x = world.GetPose(shot).position.x;
    ASSERT_TRUE(world.Raycast({x, 5, 20}, {0, -1, 0}, 10, kAllLayers, hit));
    EXPECT_EQ(hit.body, shot);
    BodyId found[2];
    // The walker's first position is 10 units away, so only its new pose can be found here.
    ASSERT_EQ(world.OverlapSphere({10, 0, 0}, 0.5f, kAllLayers, found, 2), 1);
    EXPECT_EQ(found[0], walker);
}

TEST(QueryBuffers, OverlapWithMoreBodiesThanTheBufferFillsItInCreationOrder) {
    PhysicsWorld world;
    std::vector<BodyId> created;
    // Created far to near, so creation order differs from any spatial order.
    for (int i = 0; i < 10; ++i)
        created.push_back(world.CreateBody(StaticDesc(ShapeDesc::Sphere(0.2f), {0.0f, 0.0f, 1.5f - 0.3f * i})));
    BodyId out[6];
    std::fill(std::begin(out), std::end(out), 999u);
    // All ten spheres, from z = 1.5 down to -1.2, lie within the query, but the stated capacity is
    // 4. The array is longer so the slots after it can show a stray write.
    ASSERT_EQ(world.OverlapSphere({0, 0, 0}, 3.0f, kAllLayers, out, 4), 4);
    EXPECT_EQ(std::vector<BodyId>(out, out + 4), std::vector<BodyId>(created.begin(), created.begin() + 4));
    EXPECT_EQ(out[4], 999u);  // nothing written past the capacity

    RaycastHit hits[3];
    hits[2].body = 999;
    // The first two created are also the nearest to the start, at z = 1.5 and 1.2, so creation
    // order and distance order agree here.
    ASSERT_EQ(world.SphereCast({0, 0, 5}, 0.1f, {0, 0, -1}, 10, kAllLayers, hits, 2), 2);
    EXPECT_EQ(hits[0].body, created[0]);
    EXPECT_EQ(hits[1].body, created[1]);
    EXPECT_EQ(hits[2].body, 999u);
}

TEST(QueryBuffers, SphereCastSkipsBodiesOverlappingItsStart) {
    PhysicsWorld world;
    BodyId start = world.CreateBody(StaticDesc(ShapeDesc::Box({1, 1, 1}), {0, 0, 0}));
    BodyId ahead = world.CreateBody(StaticDesc(ShapeDesc::Box({1, 1, 1}), {0, 0, 4}));
    RaycastHit hits[4];
    // The sphere at the start spans z from -0.3 to 0.7 and so overlaps the first box, which ends
    // at 0.5.
    ASSERT_EQ(world.SphereCast({0, 0, 0.2f}, 0.5f, {0, 0, 1}, 10, kAllLayers, hits, 4), 1);
    EXPECT_EQ(hits[0].body, ahead);
    // The distance is the travel of the sphere's centre, from 0.2 to 3.0, half a unit before the
    // face.
    EXPECT_NEAR(hits[0].distance, 2.8f, 0.01f);  // sphere front meets the face at z = 3.5
    EXPECT_NEAR(hits[0].normal.z, -1.0f, 0.01f);
    (void)start;
}

TEST(LayerMatrix, NonCollidingLayersGiveNoContactsAndNoNotifications) {
    // The colliding run is the control: it proves that this same scene does produce contacts and
    // events when the layers allow them.
    for (bool collide : {true, false}) {
        PhysicsWorld world;
        world.SetLayersCollide(2, 4, collide);
        // Set as (2, 4) and read as (4, 2), since the matrix must be symmetric.
        EXPECT_EQ(world.LayersCollide(4, 2), collide);
        BodyDesc floor = StaticDesc(ShapeDesc::Box({10, 1, 10}), {0, -0.5f, 0});
        floor.layer = 2;
        world.CreateBody(floor);
        BodyDesc zone = StaticDesc(ShapeDesc::Box({10, 1, 10}), {0, 2, 0}, true);
        zone.layer = 2;
        world.CreateBody(zone);
        BodyDesc ball = DynamicDesc(ShapeDesc::Sphere(0.25f), {0, 4, 0});
        ball.layer = 4;
        BodyId id = world.CreateBody(ball);
        // Stands inside the zone from the start and ends at y = 1, above the floor, so its only
        // partner is the zone.
        BodyDesc walker = KinematicDesc(ShapeDesc::Capsule(0.3f, 2), {3, 2, 0});
        walker.layer = 4;
        world.CreateBody(walker);

        int events = 0;
        for (int i = 0; i < 100; ++i) {
            world.Step(kStep);
            // Events holds just the last step's notifications, so they are added up after every
            // step.
            events += static_cast<int>(world.Events().size());
        }
        float y = world.GetPose(id).position.y;
        if (collide) {
            EXPECT_NEAR(y, 0.25f, 0.02f);
            // A lower bound, because the ball also leaves the zone on its way down and may touch
            // the floor more than once.
            EXPECT_GE(events, 3);  // zone enter by both, floor contact
        } else {
            // 100 steps are 2 seconds, a free fall of about 19.6 units at 9.81, so a ball that
            // nothing stops ends far below this bound.
            EXPECT_LT(y, -5.0f);   // fell through the floor
            EXPECT_EQ(events, 0);
        }
    }
}

TEST(LayerMatrix, ChangingTheMatrixAppliesToBodiesAlreadyInTheWorld) {
    PhysicsWorld world;
    BodyDesc zone = StaticDesc(ShapeDesc::Sphere(1), {}, true);
    zone.layer = 1;
    BodyId z = world.CreateBody(zone);
    BodyDesc walker = KinematicDesc(ShapeDesc::Capsule(0.3f, 2), {});
    walker.layer = 6;
    BodyId w = world.CreateBody(walker);
    world.Step(kStep);
    ASSERT_EQ(CountEvents(world, ContactEventType::TriggerEnter), 1);
    // Neither body moves in this test, so the exit and the second enter can come only from the
    // matrix.
    world.SetLayersCollide(1, 6, false);
    world.Step(kStep);
    // Comparing the whole list also rules out extra events, and the zone comes first in the pair.
    EXPECT_EQ(Seen(world), (std::vector<SeenEvent>{{ContactEventType::TriggerExit, z, w}}));
    world.SetLayersCollide(1, 6, true);
    world.Step(kStep);
    EXPECT_EQ(Seen(world), (std::vector<SeenEvent>{{ContactEventType::TriggerEnter, z, w}}));
}

}  // namespace
}  // namespace rollway::physics
