// Bodies coming to rest, and the motion controls the game relies on.
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsTestKit.h"
#include "engine/physics/PhysicsLog.h"

namespace rollway::physics {
namespace {

using namespace testkit;

// Drives a PhysicsWorld directly through body ids, with no scene or components involved. Each test
// builds its own world, creates bodies from descriptions, sets velocities, forces or poses,
// advances in fixed steps of kStep (0.02 s) and reads the state back. Values the world should
// store as given are compared exactly, while integrated or solved ones get a tolerance. The log
// counter is shared state: the last test installs the counting sink, resets the counter and
// removes the sink at its end.
int g_loggedErrors = 0;
void CountLine(const char*) { ++g_loggedErrors; }

TEST(BodyMotion, BoxDroppedOnMeshGroundRestsAndSleeps) {
    PhysicsWorld world;
    GridMesh ground(20, 10.0f, 0.0f);
    world.CreateBody(ground.Desc());
    BodyDesc box = DynamicDesc(ShapeDesc::Box({0.5f, 0.5f, 0.5f}), {0, 1, 0});
    // Some bounce and the mixed linear and angular velocity below make the box tumble first, so
    // sleep has to follow real settling.
    box.restitution = 0.3f;
    BodyId id = world.CreateBody(box);
    world.SetVelocity(id, {2, 3, 1});
    world.SetAngularVelocity(id, {5, 3, -4});

    int steps = 0;
    // The limit of 1000 steps is 20 s of simulated time; a box that never sleeps then fails the
    // assertion below instead of hanging the run.
    while (!world.IsSleeping(id) && steps < 1000) {
        world.Step(kStep);
        ++steps;
    }
    ASSERT_TRUE(world.IsSleeping(id)) << "still awake after " << steps << " steps";
    // Bullet waits 2 s below its thresholds before a body sleeps.
    EXPECT_GT(steps, 100);
    Pose pose = world.GetPose(id);
    // Half of the 0.5 m edge. Balanced on an edge the centre would be near 0.354 m, well outside
    // the tolerance.
    EXPECT_NEAR(pose.position.y, 0.25f, 0.02f);  // resting on a face
    // Compared exactly: a sleeping body must report zero, not a small leftover speed.
    EXPECT_EQ(world.Velocity(id), Vector3{});

    world.WakeUp(id);
    EXPECT_FALSE(world.IsSleeping(id));
    world.Sleep(id);
    EXPECT_TRUE(world.IsSleeping(id));
}

// The masses differ by a factor of 80, so any influence of mass on a velocity change would show at
// once in the exact comparisons.
TEST(BodyMotion, VelocityChangeIgnoresMassAndAccelerationAddsEveryStep) {
    PhysicsWorld world;
    world.SetGravity({0, 0, 0});
    BodyId light = world.CreateBody(DynamicDesc(ShapeDesc::Sphere(0.2f), {0, 0, 0}, 0.5f));
    BodyId heavy = world.CreateBody(DynamicDesc(ShapeDesc::Sphere(0.2f), {5, 0, 0}, 40.0f));
    world.AddVelocityChange(light, {1, 2, 3});
    world.AddVelocityChange(heavy, {1, 2, 3});
    world.AddVelocityChange(heavy, {1, 0, 0});  // changes add up
    EXPECT_EQ(world.Velocity(light), (Vector3{1, 2, 3}));
    EXPECT_EQ(world.Velocity(heavy), (Vector3{2, 2, 3}));
    // Impulses and forces do depend on the mass; a force lasts one step.
    BodyId kicked = world.CreateBody(DynamicDesc(ShapeDesc::Sphere(0.2f), {0, 5, 0}, 4.0f));
    world.AddImpulse(kicked, {8, 0, 0});
    // 8 / 4 = 2 m/s, readable before any step has run, unlike the force below, which needs a step
    // to act.
    EXPECT_FLOAT_EQ(world.Velocity(kicked).x, 2.0f);
    world.AddForce(kicked, {0, 0, 100});
    world.Step(kStep);
    // The second step proves that the force was dropped: one step gives 100 / 4 * 0.02 = 0.5 m/s,
    // while a lasting force would give 1.0.
    world.Step(kStep);
    EXPECT_NEAR(world.Velocity(kicked).z, 100.0f / 4.0f * kStep, 1e-5f);

    BodyId pushed = world.CreateBody(DynamicDesc(ShapeDesc::Sphere(0.2f), {-5, 0, 0}, 3.0f));
    world.SetConstantAcceleration(pushed, {0, 0, 4});
    for (int i = 0; i < 50; ++i) world.Step(kStep);
    EXPECT_NEAR(world.Velocity(pushed).z, 4.0f, 1e-4f);  // 4 m/s² for 1 s
    // The exact formula gives 4 * 1² / 2 = 2 m. Updating velocity before position gives 4 * 0.02²
    // * 1275 = 2.04 m, which is why the tolerance is this wide.
    EXPECT_NEAR(world.GetPose(pushed).position.z, 2.0f, 0.05f);
    EXPECT_NEAR(world.Velocity(light).y, 2.0f, 1e-6f);   // no gravity, no drag by default

    // Gravity off for one body keeps its acceleration only.
    world.SetGravity({0, -9.81f, 0});
    // World gravity changed after the bodies were made, so it must reach existing ones: light
    // slows below 2 m/s in the next step, while pushed has opted out.
    world.SetUseGravity(pushed, false);
    world.Step(kStep);
    EXPECT_NEAR(world.Velocity(pushed).y, 0.0f, 1e-6f);
    EXPECT_LT(world.Velocity(light).y, 2.0f);
}

TEST(BodyMotion, FrozenAxesHoldThroughImpulsesVelocitiesAndContacts) {
    PhysicsWorld world;
    world.CreateBody(StaticDesc(ShapeDesc::Box({20, 1, 20}), {0, -0.5f, 0}));
    // The top of this block is at 0.5 + 0.1 = 0.6, so the ball of radius 0.25 rests at 0.85.
    world.CreateBody(StaticDesc(ShapeDesc::Box({2, 0.2f, 2}), {0, 0.5f, 0}));
    BodyDesc desc = DynamicDesc(ShapeDesc::Sphere(0.25f), {0.3f, 3, -0.2f});
    desc.freeze = kFreezePositionX | kFreezePositionZ;
    BodyId id = world.CreateBody(desc);
    world.AddVelocityChange(id, {5, 2, 5});
    // The frozen components are removed as the velocity is applied, not later during the step.
    EXPECT_EQ(world.Velocity(id), (Vector3{0, 2, 0}));
    for (int i = 0; i < 50; ++i) world.Step(kStep);
    // Setting a velocity outright is a second way in and must respect the freeze too; the ball
    // gets it after a second of falling and contact.
    world.SetVelocity(id, {4, 0, -3});
    for (int i = 0; i < 50; ++i) world.Step(kStep);
    Pose pose = world.GetPose(id);
    // Exact equality on purpose: contacts with the block may not shift a frozen axis by even a
    // rounding error.
    EXPECT_EQ(pose.position.x, 0.3f);
    EXPECT_EQ(pose.position.z, -0.2f);
    EXPECT_NEAR(pose.position.y, 0.85f, 0.03f);  // it did fall onto the block

    // A pose set from outside moves the frozen axes; they then hold there.
    world.SetPose(id, {1.5f, 3, 1.5f}, Quaternion::Identity());
    // Both coordinates differ from the original ones, so a body still held at its creation
    // position would be pulled back and fail.
    for (int i = 0; i < 30; ++i) world.Step(kStep);
    EXPECT_EQ(world.GetPose(id).position.x, 1.5f);
    EXPECT_EQ(world.GetPose(id).position.z, 1.5f);
}

TEST(BodyMotion, AngularSpeedIsCapped) {
    PhysicsWorld world;
    world.SetGravity({0, 0, 0});
    BodyId capped = world.CreateBody(DynamicDesc(ShapeDesc::Box({1, 1, 1}), {0, 0, 0}));
    BodyDesc slowDesc = DynamicDesc(ShapeDesc::Box({1, 1, 1}), {5, 0, 0});
    slowDesc.maxAngularSpeed = 7.0f;
    BodyId slow = world.CreateBody(slowDesc);

    world.SetAngularVelocity(capped, {0, 200, 0});
    // 200 rad/s is cut down as it is set, before any step.
    EXPECT_FLOAT_EQ(world.AngularVelocity(capped).Magnitude(), kDefaultMaxAngularSpeed);
    world.AddAngularVelocityChange(slow, {3, 0, 4});
    // One change has magnitude 5 and passes. Two add up to {6, 0, 8} with magnitude 10, which is
    // scaled down to 7, so the cap applies to the sum.
    world.AddAngularVelocityChange(slow, {3, 0, 4});
    EXPECT_FLOAT_EQ(world.AngularVelocity(slow).Magnitude(), 7.0f);
    world.Step(kStep);
    // Stepping may round slightly, hence the small margin over the cap.
    EXPECT_LE(world.AngularVelocity(capped).Magnitude(), kDefaultMaxAngularSpeed * 1.0001f);
    EXPECT_LE(world.AngularVelocity(slow).Magnitude(), 7.0f * 1.0001f);
}

TEST(BodyMotion, ContinuousCollisionStopsFastBodiesAtThinWalls) {
    // The run without continuous collision is the control: it shows that the body really would
    // pass, so the other run proves something.
    for (bool continuous : {false, true}) {
        PhysicsWorld world;
        world.SetGravity({0, 0, 0});
        world.CreateBody(StaticDesc(ShapeDesc::Box({4, 4, 0.1f}), {0, 0, 5}));
        BodyDesc pellet = DynamicDesc(ShapeDesc::Sphere(0.1f), {0, 0, 0}, 0.1f);
        pellet.continuousCollision = continuous;
        BodyId id = world.CreateBody(pellet);
        // The wall fills z 4.95 to 5.05. At 1.2 m per step the pellet stands at 4.8, reaching to
        // 4.9, and next at 6.0, so no step ever ends with the two overlapping.
        world.SetVelocity(id, {0, 0, 60});  // 1.2 m per step
        for (int i = 0; i < 20; ++i) world.Step(kStep);
        if (continuous) EXPECT_LT(world.GetPose(id).position.z, 5.0f);
        else EXPECT_GT(world.GetPose(id).position.z, 5.0f) << "the wall should be thin enough to tunnel";
    }
}

TEST(BodyMotion, KinematicSwitchStartsAtRestAndKinematicBodiesIgnoreForces) {
    PhysicsWorld world;
    BodyId id = world.CreateBody(KinematicDesc(ShapeDesc::Sphere(0.5f), {0, 5, 0}));
    world.AddVelocityChange(id, {0, 10, 0});
    for (int i = 0; i < 10; ++i) world.Step(kStep);
    EXPECT_EQ(world.GetPose(id).position, (Vector3{0, 5, 0}));  // no gravity, no impulse

    world.SetPose(id, {0, 6, 0}, Quaternion::Identity());
    world.Step(kStep);
    // Moving 1 m within one 0.02 s step counts as 50 m/s.
    EXPECT_NEAR(world.Velocity(id).y, 1.0f / kStep, 1e-3f);  // derived from the move

    world.SetKinematic(id, false);
    // The switch must discard those 50 m/s, or the body would shoot upwards instead of starting to
    // fall.
    EXPECT_EQ(world.Velocity(id), Vector3{});
    EXPECT_TRUE(world.IsDynamic(id));
    world.Step(kStep);
    EXPECT_LT(world.Velocity(id).y, 0.0f);  // falls now
}

TEST(BodyMotion, BadInputIsRefusedWithALogLine) {
    SetPhysicsLogSink(&CountLine);
    g_loggedErrors = 0;
    PhysicsWorld world;
    BodyDesc noMass = DynamicDesc(ShapeDesc::Sphere(1), {});
    noMass.mass = 0.0f;
    BodyDesc badLayer = StaticDesc(ShapeDesc::Sphere(1), {});
    // Layers are bits of a 32-bit mask, so 31 is the last one that fits.
    badLayer.layer = 32;
    GridMesh mesh(1, 1, 0);
    BodyDesc dynamicMesh = mesh.Desc();
    // The same mesh is accepted as fixed ground in the first test; asking for a rigid body on it
    // is what gets it refused.
    dynamicMesh.hasRigidBody = true;
    std::vector<uint32_t> badIndices{0, 1, 9};
    BodyDesc badMesh = StaticDesc(ShapeDesc::Mesh(mesh.vertices, badIndices), {});
    for (const BodyDesc& d : {noMass, badLayer, dynamicMesh, badMesh, StaticDesc(ShapeDesc::Sphere(-1), {}),
                              StaticDesc(ShapeDesc::Capsule(0.5f, 2, 3), {}),
                              StaticDesc(ShapeDesc::Box({1, 0, 1}), {}),
                              StaticDesc(ShapeDesc::Box({1, 1, 1}), {NAN, 0, 0})}) {
        int before = g_loggedErrors;
        EXPECT_EQ(world.CreateBody(d), kNoBody);
        // Exactly one line per refusal: none would hide the mistake, several would flood the log.
        EXPECT_EQ(g_loggedErrors, before + 1);
    }
    EXPECT_EQ(world.BodyCount(), 0);

    BodyId id = world.CreateBody(DynamicDesc(ShapeDesc::Sphere(1), {}));
    world.DestroyBody(id);
    EXPECT_FALSE(world.IsValid(id));
    int before = g_loggedErrors;
    world.SetVelocity(id, {1, 0, 0});  // a stale handle is logged and ignored
    EXPECT_EQ(g_loggedErrors, before + 1);
    BodyId again = world.CreateBody(DynamicDesc(ShapeDesc::Sphere(1), {}));
    // The new body may not be given the destroyed one's id, otherwise the old handle would quietly
    // control a stranger.
    EXPECT_NE(again, id);
    EXPECT_FALSE(world.IsValid(id));
    world.SetVelocity(again, {NAN, 0, 0});
    world.Step(0.0f);
    world.Step(kStep);
    EXPECT_TRUE(std::isfinite(world.GetPose(again).position.x));
    // Three lines since the count was taken: the stale handle, the NaN velocity and the step of
    // zero length. The normal step adds none.
    EXPECT_EQ(g_loggedErrors, before + 3);
    // The sink outlives this test. The checks above are EXPECTs, which carry on after a failure,
    // so this line is still reached.
    SetPhysicsLogSink(nullptr);
}

}  // namespace
}  // namespace rollway::physics
