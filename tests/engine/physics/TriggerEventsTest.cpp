// Trigger notifications: which pairs report, when, and in which order.
#include <gtest/gtest.h>

#include "PhysicsTestKit.h"

namespace rollway::physics {
namespace {

using namespace testkit;
using T = ContactEventType;

// These tests fix what a stepped physics world reports for trigger overlaps: one enter when a pair
// starts to overlap, nothing while it lasts, and one exit when it ends. They place bodies, call
// Step, then read the events, which cover just the latest step, so a test that counts over time
// has to read them after every step. Poses set between steps take effect in the next one. The
// tests also cover which kinds of body report, what disabling, destroying, switching kind and
// sleeping do to a pair, and the order of events within a step.
TEST(TriggerEvents, KinematicCapsuleMovedThroughTriggerSphereEntersAndExitsOnce) {
    PhysicsWorld world;
    BodyId trigger = world.CreateBody(StaticDesc(ShapeDesc::Sphere(1.0f), {0, 0, 0}, true));
    BodyId capsule = world.CreateBody(KinematicDesc(ShapeDesc::Capsule(0.3f, 2.0f), {0, 0, -4}));
    const float speed = 0.04f;  // per step
    int enters = 0, exits = 0;
    float enterZ = 0, exitZ = 0;
    // The walk runs from z = -4 to z = 4, so it starts and ends well clear of the sphere. The
    // first step inside is i = 68 at z = -1.28, and the first one outside again is i = 133 at z =
    // 1.32.
    for (int i = 0; i <= 200; ++i) {
        float z = -4.0f + speed * i;
        world.SetPose(capsule, {0, 0, z}, Quaternion::Identity());
        world.Step(kStep);
        for (const ContactEvent& e : world.Events()) {
            EXPECT_EQ(e.bodyA, trigger);
            EXPECT_EQ(e.bodyB, capsule);
            if (e.type == T::TriggerEnter) { ++enters; enterZ = z; }
            if (e.type == T::TriggerExit) { ++exits; exitZ = z; }
        }
    }
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(exits, 1);
    // The shapes overlap while |z| < 1.3; both notifications come within one step of it.
    EXPECT_GT(enterZ, -1.3f - 0.005f);
    // An enter is seen at the first sampled pose past the contact, so it may lag by up to one
    // step's travel of 0.04. The extra 0.005 allows for rounding in the overlap test.
    EXPECT_LT(enterZ, -1.3f + speed + 0.005f);
    EXPECT_GT(exitZ, 1.3f - 0.005f);
    EXPECT_LT(exitZ, 1.3f + speed + 0.005f);
}

enum class Kind { Static, Kinematic, Dynamic };

// One row of the table: two bodies with their kinds and trigger flags, and whether the pair should
// report at all. The name becomes part of the test's name, so it must be unique and hold only
// letters and digits.
struct PairCase {
    const char* name;
    Kind kindA;
    bool triggerA;
    Kind kindB;
    bool triggerB;
    bool reported;
};

BodyDesc Make(Kind kind, bool trigger, ShapeDesc shape, Vector3 at) {
    BodyDesc d = kind == Kind::Static ? StaticDesc(shape, at, trigger)
               : kind == Kind::Kinematic ? KinematicDesc(shape, at, trigger)
                                         : DynamicDesc(shape, at);
    // DynamicDesc is given no trigger argument, so the flag is set here for all three kinds.
    d.isTrigger = trigger;
    // Without gravity a dynamic body stays where the case put it, and the overlap changes only
    // when the test moves a body.
    d.useGravity = false;
    return d;
}

class TriggerPairKinds : public ::testing::TestWithParam<PairCase> {};

TEST_P(TriggerPairKinds, ReportEveryPairButStaticStatic) {
    const PairCase& c = GetParam();
    PhysicsWorld world;
    BodyId a = world.CreateBody(Make(c.kindA, c.triggerA, ShapeDesc::Sphere(1.0f), {0, 0, 0}));
    // The box's centre, 0.9 from the origin, already lies inside the sphere of radius 1, so the
    // pair overlaps from the first step.
    BodyId b = world.CreateBody(Make(c.kindB, c.triggerB, ShapeDesc::Box({0.5f, 0.5f, 0.5f}), {0.9f, 0, 0}));
    world.Step(kStep);
    std::vector<SeenEvent> expected;
    // The pair is expected as (a, b) whichever of the two is the trigger, because a was created
    // first.
    if (c.reported) expected.push_back({T::TriggerEnter, a, b});
    EXPECT_EQ(Seen(world), expected);
    world.Step(kStep);
    EXPECT_TRUE(world.Events().empty()) << "staying inside is not a new enter";

    // At x = 5 the box is far clear of the sphere. The same call moves b whether it is static,
    // kinematic or dynamic.
    world.SetPose(b, {5, 0, 0}, Quaternion::Identity());
    world.Step(kStep);
    expected.clear();
    // A pair that never reported an enter must not report an exit either.
    if (c.reported) expected.push_back({T::TriggerExit, a, b});
    EXPECT_EQ(Seen(world), expected);
}

// The last two rows are the silent ones: two static bodies do not report, even when both are
// triggers. The row with the kinematic body first has its trigger in second place, which checks
// that the flag counts on either side.
INSTANTIATE_TEST_SUITE_P(
    Kinds, TriggerPairKinds,
    ::testing::Values(PairCase{"StaticTriggerKinematic", Kind::Static, true, Kind::Kinematic, false, true},
                      PairCase{"StaticTriggerDynamic", Kind::Static, true, Kind::Dynamic, false, true},
                      PairCase{"KinematicTriggerKinematic", Kind::Kinematic, true, Kind::Kinematic, false, true},
                      PairCase{"KinematicTriggerStatic", Kind::Kinematic, true, Kind::Static, false, true},
                      PairCase{"DynamicTriggerStatic", Kind::Dynamic, true, Kind::Static, false, true},
                      PairCase{"KinematicBodyInKinematicTrigger", Kind::Kinematic, false, Kind::Kinematic, true, true},
                      PairCase{"StaticTriggerStatic", Kind::Static, true, Kind::Static, false, false},
                      PairCase{"StaticTriggerStaticTrigger", Kind::Static, true, Kind::Static, true, false}),
    [](const ::testing::TestParamInfo<PairCase>& p) { return std::string(p.param.name); });

TEST(TriggerEvents, DisablingOrDestroyingGivesNoExitAndReenablingEntersAgain) {
    PhysicsWorld world;
    BodyId trigger = world.CreateBody(StaticDesc(ShapeDesc::Sphere(2.0f), {0, 0, 0}, true));
    BodyId kinematic = world.CreateBody(KinematicDesc(ShapeDesc::Capsule(0.3f, 2.0f), {0.5f, 0, 0}));
    // The two visitors stand 1.0 apart and their radii add up to 0.5, so they never touch each
    // other and the trigger pairs are the only ones to report.
    BodyDesc floating = DynamicDesc(ShapeDesc::Sphere(0.2f), {-0.5f, 0, 0});
    floating.useGravity = false;
    BodyId dynamic = world.CreateBody(floating);
    world.Step(kStep);
    EXPECT_EQ(Seen(world), (std::vector<SeenEvent>{{T::TriggerEnter, trigger, kinematic},
                                                   {T::TriggerEnter, trigger, dynamic}}));

    // Disabling drops the pair silently. It is forgotten rather than paused, so enabling the body
    // again in the same place counts as a fresh enter.
    world.SetEnabled(kinematic, false);
    world.Step(kStep);
    EXPECT_TRUE(world.Events().empty());
    world.SetEnabled(kinematic, true);
    world.Step(kStep);
    EXPECT_EQ(Seen(world), (std::vector<SeenEvent>{{T::TriggerEnter, trigger, kinematic}}));

    world.DestroyBody(dynamic);
    world.Step(kStep);
    EXPECT_TRUE(world.Events().empty());
    // Moving out while disabled, then back in: one enter, never an exit.
    world.SetEnabled(kinematic, false);
    world.SetPose(kinematic, {10, 0, 0}, Quaternion::Identity());
    // This step runs with the body both disabled and outside, so the world has the chance to
    // notice the move. The return and the enabling then both come before the next step.
    world.Step(kStep);
    world.SetPose(kinematic, {0, 0, 0}, Quaternion::Identity());
    world.SetEnabled(kinematic, true);
    world.Step(kStep);
    EXPECT_EQ(Seen(world), (std::vector<SeenEvent>{{T::TriggerEnter, trigger, kinematic}}));
}

TEST(TriggerEvents, SwitchingBetweenKinematicAndDynamicInsideATriggerNeitherExitsNorEnters) {
    // The switch takes the body out of the world and back in within the step, and the pair
    // changes how it is kept (a kinematic unit in a range sphere is the common case).
    PhysicsWorld world;
    BodyId range = world.CreateBody(StaticDesc(ShapeDesc::Sphere(2.0f), {0, 0, 0}, true));
    BodyDesc desc = KinematicDesc(ShapeDesc::Capsule(0.3f, 2.0f), {0.5f, 0, 0});
    // Once dynamic, the unit would otherwise start to fall; here it has to stay inside the sphere
    // through every switch.
    desc.useGravity = false;
    BodyId unit = world.CreateBody(desc);
    world.Step(kStep);
    EXPECT_EQ(Seen(world), (std::vector<SeenEvent>{{T::TriggerEnter, range, unit}}));
    // The body starts out kinematic, so each of the four passes is a real change, and the last
    // leaves it kinematic again.
    for (bool kinematic : {false, true, false, true}) {
        world.SetKinematic(unit, kinematic);
        world.Step(kStep);
        EXPECT_TRUE(world.Events().empty()) << (kinematic ? "back to kinematic" : "now dynamic");
    }
    // The exit shows that the pair was still being kept after the switches. Had it been lost
    // without a word, the loop above would pass and this check would fail.
    world.SetPose(unit, {10, 0, 0}, Quaternion::Identity());
    world.Step(kStep);
    EXPECT_EQ(Seen(world), (std::vector<SeenEvent>{{T::TriggerExit, range, unit}}));
}

TEST(TriggerEvents, BodyFallingAsleepInsideATriggerStaysInside) {
    PhysicsWorld world;
    world.CreateBody(StaticDesc(ShapeDesc::Box({10, 1, 10}), {0, -0.5f, 0}));
    world.CreateBody(StaticDesc(ShapeDesc::Box({4, 2, 4}), {0, 1, 0}, true));
    BodyId box = world.CreateBody(DynamicDesc(ShapeDesc::Box({0.5f, 0.5f, 0.5f}), {0, 1, 0}));
    int enters = 0, exits = 0, steps = 0;
    // The loop ends as soon as the box sleeps; 600 steps is the limit for a box that never
    // settles.
    for (; steps < 600 && !world.IsSleeping(box); ++steps) {
        world.Step(kStep);
        enters += CountEvents(world, T::TriggerEnter);
        exits += CountEvents(world, T::TriggerExit);
    }
    // Without this stop the steps below could run with the box still awake and would prove nothing
    // about sleep.
    ASSERT_TRUE(world.IsSleeping(box));
    // A pair dropped because its body no longer moves would show up here as an exit, and one found
    // anew as a second enter.
    for (int i = 0; i < 50; ++i) {
        world.Step(kStep);
        enters += CountEvents(world, T::TriggerEnter);
        exits += CountEvents(world, T::TriggerExit);
    }
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(exits, 0);
}

TEST(TriggerEvents, ExitsComeFirstThenEntersEachInCreationOrder) {
    PhysicsWorld world;
    auto capsule = [](Vector3 at) { return KinematicDesc(ShapeDesc::Capsule(0.3f, 2.0f), at); };
    BodyId t1 = world.CreateBody(StaticDesc(ShapeDesc::Sphere(1.0f), {0, 0, 0}, true));
    BodyId c1 = world.CreateBody(capsule({10, 0, 0}));
    BodyId c2 = world.CreateBody(capsule({0, 0, 0}));
    BodyId c3 = world.CreateBody(capsule({10, 0, 0}));
    BodyId t2 = world.CreateBody(StaticDesc(ShapeDesc::Sphere(1.0f), {10, 0, 0}, true));
    world.Step(kStep);
    // Pairs are ordered by their earlier-created body, then by the other one. The earlier body
    // also comes first within a pair, so c1 and c3 stand before the trigger t2, which was made
    // last.
    EXPECT_EQ(Seen(world), (std::vector<SeenEvent>{{T::TriggerEnter, t1, c2},
                                                   {T::TriggerEnter, c1, t2},
                                                   {T::TriggerEnter, c3, t2}}));

    // The poses are set in the order c3, c1, c2, unlike the creation order, so the expected list
    // cannot come from the order of the calls. c2 leaves t1 and enters t2 in the same step, and
    // its two events land in separate groups.
    world.SetPose(c3, {0, 0, 0}, Quaternion::Identity());
    world.SetPose(c1, {20, 0, 0}, Quaternion::Identity());
    world.SetPose(c2, {10, 0, 0}, Quaternion::Identity());
    world.Step(kStep);
    EXPECT_EQ(Seen(world), (std::vector<SeenEvent>{{T::TriggerExit, t1, c2},
                                                   {T::TriggerExit, c1, t2},
                                                   {T::TriggerExit, c3, t2},
                                                   {T::TriggerEnter, t1, c3},
                                                   {T::TriggerEnter, c2, t2}}));
}

}  // namespace
}  // namespace rollway::physics
