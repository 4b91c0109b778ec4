// Collision notifications with their contact points.
#include <gtest/gtest.h>

#include "PhysicsTestKit.h"

namespace rollway::physics {
namespace {

using namespace testkit;
using T = ContactEventType;

// The normal points from body B to body A, so its sign follows the creation order.
class CollisionEvents : public ::testing::TestWithParam<bool> {};

// Runs once per creation order, because that order decides which body is A and with it the signs
// of the normal and the relative velocity. The ball is followed through its whole contact: one
// enter on landing, silence while it rests, one exit when it is lifted away.
TEST_P(CollisionEvents, EnterCarriesContactsAndLeavingGivesExit) {
    bool groundFirst = GetParam();
    PhysicsWorld world;
    BodyDesc groundDesc = StaticDesc(ShapeDesc::Box({10, 1, 10}), {0, -0.5f, 0});
    groundDesc.user = 1;
    BodyDesc ballDesc = DynamicDesc(ShapeDesc::Sphere(0.25f), {1, 1, 2});
    ballDesc.user = 2;
    BodyId ground = kNoBody, ball = kNoBody;
    if (groundFirst) {
        ground = world.CreateBody(groundDesc);
        ball = world.CreateBody(ballDesc);
    } else {
        ball = world.CreateBody(ballDesc);
        ground = world.CreateBody(groundDesc);
    }

    const ContactEvent* enter = nullptr;
    ContactEvent saved;
    // Falling 0.75 m takes about 0.39 s, or 20 steps; the limit of 100 only ends a run in which no
    // contact is ever reported.
    for (int i = 0; i < 100 && !enter; ++i) {
        world.Step(kStep);
        for (const ContactEvent& e : world.Events()) {
            ASSERT_EQ(e.type, T::CollisionEnter);
            // Copied because each step gives a new event list, while this event is still read
            // after more than thirty further steps.
            saved = e;
            enter = &saved;
        }
    }
    ASSERT_NE(enter, nullptr);
    EXPECT_EQ(enter->bodyA, groundFirst ? ground : ball);
    EXPECT_EQ(enter->bodyB, groundFirst ? ball : ground);
    EXPECT_EQ(enter->userA, groundFirst ? 1u : 2u);
    ASSERT_GE(enter->contactCount, 1);
    const ContactPoint& first = enter->contacts[0];
    EXPECT_NEAR(first.point.x, 1.0f, 0.01f);
    EXPECT_NEAR(first.point.z, 2.0f, 0.01f);
    EXPECT_NEAR(first.point.y, 0.0f, 0.05f);
    // With the ground as A the normal runs from the ball down to the ground, so y is -1; with the
    // ball as A it is +1.
    EXPECT_NEAR(first.normal.y, groundFirst ? -1.0f : 1.0f, 1e-3f);
    // Dropped from 0.75 m above its resting height: about 3.8 m/s at impact.
    EXPECT_NEAR(enter->relativeVelocity.y, groundFirst ? 3.8f : -3.8f, 0.3f);
    // Contacts are sorted by separation, deepest first, so a reader that wants a single point can
    // take index 0.
    for (int i = 1; i < enter->contactCount; ++i)
        EXPECT_LE(enter->contacts[i - 1].separation, enter->contacts[i].separation);

    for (int i = 0; i < 30; ++i) {
        world.Step(kStep);
        EXPECT_TRUE(world.Events().empty()) << "resting contact stays entered";
    }
    world.SetPose(ball, {1, 3, 2}, Quaternion::Identity());
    world.Step(kStep);
    // The exit keeps the same A and B as the enter, so a listener can pair them up.
    EXPECT_EQ(Seen(world), (std::vector<SeenEvent>{{T::CollisionExit, enter->bodyA, enter->bodyB}}));
}

INSTANTIATE_TEST_SUITE_P(CreationOrder, CollisionEvents, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& p) {
                             return std::string(p.param ? "GroundFirst" : "BallFirst");
                         });

TEST(CollisionEventsKinds, KinematicBodiesPushDynamicOnesAndReportContacts) {
    PhysicsWorld world;
    world.SetGravity({0, 0, 0});
    BodyId pusher = world.CreateBody(KinematicDesc(ShapeDesc::Box({1, 1, 1}), {0, 0, 0}));
    BodyId ball = world.CreateBody(DynamicDesc(ShapeDesc::Sphere(0.25f), {0, 0, 1.5f}));
    BodyId wall = world.CreateBody(KinematicDesc(ShapeDesc::Box({1, 1, 1}), {3, 0, 0}));
    int enters = 0;
    for (int i = 1; i <= 40; ++i) {
        world.SetPose(pusher, {0, 0, 0.05f * i}, Quaternion::Identity());
        // Moves beside the pusher with a wide gap in x, so any event naming it would break the two
        // id checks below.
        world.SetPose(wall, {3, 0, 0.05f * i}, Quaternion::Identity());  // never touches anything
        world.Step(kStep);
        for (const ContactEvent& e : world.Events()) {
            EXPECT_EQ(e.bodyA, pusher);
            EXPECT_EQ(e.bodyB, ball);
            // Adds 1 for an enter and 0 otherwise; other event types may occur but must still name
            // the same pair in the same order.
            enters += e.type == T::CollisionEnter;
        }
    }
    EXPECT_EQ(enters, 1);
    EXPECT_GT(world.Velocity(ball).z, 2.0f);  // pushed at the pusher's 2.5 m/s, give or take
    // Exact, since a kinematic body goes where it is put (0.05 * 40 = 2) and the ball cannot shift
    // it.
    EXPECT_EQ(world.GetPose(pusher).position.z, 2.0f);  // and the pusher was not pushed back
}

}  // namespace
}  // namespace rollway::physics
