// Rigid bodies as components: bodies follow and drive their transforms, forces and
// freezes map onto the world, and attachment does not depend on the order things arrive.
#include <gtest/gtest.h>

#include <cmath>

#include "ComponentTestKit.h"
#include "engine/physics/ColliderDebugView.h"
#include "platform/Log.h"

namespace rollway::physics {
namespace {

using namespace componentkit;

// Tests rigid bodies and colliders as scene components, through the transforms a game would read
// and write. Objects are built with the kit's helpers, Frames(n) runs n physics steps, and the
// results are read from the transform or the Rigidbody. Data flows both ways: a dynamic body
// writes its transform after a step, while a transform moved from outside is taken over by the
// body before the next one. Many tests therefore depend on whether a frame runs between two
// changes.
class ComponentBodies : public PhysicsComponentTest {};

// How far a body falls from rest in n steps (velocity first, then position).
float FallAfter(int n) { return 9.81f * kStep * kStep * static_cast<float>(n * (n + 1) / 2); }

struct RestCase {
    const char* name;
    float scale;
    float restHeight;  // half the scaled box
};

class BoxOnMeshGround : public PhysicsComponentTest, public ::testing::WithParamInterface<RestCase> {};

TEST_P(BoxOnMeshGround, ComesToRestWithItsTransformFollowing) {
    MeshGround();
    SceneObject& box = Object("Box", {0.5f, 2.0f, -0.5f});
    // The collider below keeps its 0.5 size in both cases; only the scale differs. Doubled, the
    // box is 1 m wide and must rest at 0.5, which fails if the scale does not reach the shape.
    box.GetTransform().SetLocalScale(Vector3::One() * GetParam().scale);
    // Starts tilted on every axis, so it has to tumble onto a face before it can rest at half its
    // height.
    box.GetTransform().SetRotation(Quaternion::Euler(10, 20, 30));
    Box(box, {0.5f, 0.5f, 0.5f});
    Rigidbody& body = Body(box, false);

    Frames(10);
    float fallen = box.GetTransform().Position().y;
    // Ten steps of free fall cover 9.81 * 0.02² * 55, about 0.22 m, which puts the box near 1.78.
    EXPECT_LT(fallen, 1.9f) << "the transform follows the falling body";
    int frames = 10;
    while (!body.IsSleeping() && frames < 1000) {
        Frames(1);
        ++frames;
    }
    ASSERT_TRUE(body.IsSleeping());
    Vector3 p = box.GetTransform().Position();
    EXPECT_NEAR(p.y, GetParam().restHeight, 0.01f);
    // Tumbling may carry the box sideways, so x and z are only checked roughly.
    EXPECT_NEAR(p.x, 0.5f, 0.5f);
    EXPECT_NEAR(p.z, -0.5f, 0.5f);
    EXPECT_LT(body.Velocity().Magnitude(), 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Scales, BoxOnMeshGround,
                         ::testing::Values(RestCase{"unit", 1.0f, 0.25f}, RestCase{"doubled", 2.0f, 0.5f}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(ComponentBodies, ColliderBecomesTheBodyWhicheverComponentComesFirst) {
    SceneObject& colliderFirst = Object("ColliderFirst", {0, 5, 0});
    Box(colliderFirst, {0.5f, 0.5f, 0.5f});
    Rigidbody& a = Body(colliderFirst, false);
    SceneObject& bodyFirst = Object("BodyFirst", {3, 5, 0});
    Rigidbody& b = Body(bodyFirst, false);
    Box(bodyFirst, {0.5f, 0.5f, 0.5f});

    Frames(25);
    // FallAfter(25) is 9.81 * 0.0004 * 325, about 1.275 m, so both objects should be near 3.725.
    EXPECT_NEAR(colliderFirst.GetTransform().Position().y, 5.0f - FallAfter(25), 1e-4f);
    EXPECT_NEAR(bodyFirst.GetTransform().Position().y, 5.0f - FallAfter(25), 1e-4f);
    // Compared exactly: both bodies go through the same steps, so a body that started even one
    // step late would differ.
    EXPECT_EQ(a.Velocity(), b.Velocity());
    EXPECT_EQ(colliderFirst.GetComponent<Collider>()->AttachedRigidbody(), &a);
}

TEST_F(ComponentBodies, RemovedRigidBodyLeavesAFixedCollider) {
    SceneObject& o = Object("Block", {0, 5, 0});
    Box(o, {1, 1, 1});
    Rigidbody& body = Body(o, false);
    Frames(5);
    // Disabling the Rigidbody must not take the collider out of the world; it stays behind as a
    // fixed one.
    body.SetEnabled(false);
    float y = o.GetTransform().Position().y;
    Frames(20);
    // Exact, as a fixed collider must not move at all, not even by the speed it had before.
    EXPECT_EQ(o.GetTransform().Position().y, y);
    EXPECT_EQ(o.GetComponent<Collider>()->AttachedRigidbody(), nullptr);
    body.SetEnabled(true);
    Frames(5);
    EXPECT_LT(o.GetTransform().Position().y, y);
}

struct ForceCase {
    const char* name;
    ForceMode mode;
    float expectedSpeed;  // after one 0.02 s step of a 2 kg body pushed with 2 along x
};

class ForceModes : public PhysicsComponentTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModes, ChangeTheVelocityAsTheirModeSays) {
    SceneObject& o = Object("Puck", {0, 10, 0});
    Sphere(o, 0.5f, false);
    Rigidbody& body = Body(o, false, false);
    body._mass = 2.0f;
    // A step runs between setting the mass field and the first push, so the push meets a body that
    // already weighs 2 kg.
    Frames(1);
    body.AddForce({2, 0, 0}, GetParam().mode);
    body.AddTorque({0, 2, 0}, GetParam().mode);
    Frames(1);
    EXPECT_NEAR(body.Velocity().x, GetParam().expectedSpeed, 1e-5f);
    // Only the direction is checked, because the size also depends on the moment of inertia.
    EXPECT_GT(body.AngularVelocity().y, 0.0f);
    Frames(1);
    // Force and Acceleration last one step only.
    EXPECT_NEAR(body.Velocity().x, GetParam().expectedSpeed, 1e-5f);
}

// With a push of 2, a mass of 2 kg and a step of 0.02 s: Force gives 2 / 2 * 0.02 = 0.02,
// Acceleration 2 * 0.02 = 0.04, Impulse 2 / 2 = 1 and VelocityChange simply 2. All four differ, so
// no mode can pass for another.
INSTANTIATE_TEST_SUITE_P(Modes, ForceModes,
                         ::testing::Values(ForceCase{"Force", ForceMode::Force, 0.02f},
                                           ForceCase{"Acceleration", ForceMode::Acceleration, 0.04f},
                                           ForceCase{"Impulse", ForceMode::Impulse, 1.0f},
                                           ForceCase{"VelocityChange", ForceMode::VelocityChange, 2.0f}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(ComponentBodies, ConstraintsFreezeTheirOwnAxes) {
    SceneObject& o = Object("Roller", {0, 10, 0});
    Sphere(o, 0.5f, false);
    Rigidbody& body = Body(o, false);
    body.SetConstraints(FreezePositionY | FreezeRotation);
    body.SetVelocity({1, 0, 0});
    body.SetAngularVelocity({0, 5, 0});
    Frames(20);
    Vector3 p = o.GetTransform().Position();
    EXPECT_EQ(p.y, 10.0f) << "gravity is held off the frozen axis";
    // The free axis still moves: 1 m/s over 20 steps of 0.02 s is 0.4 m.
    EXPECT_NEAR(p.x, 0.4f, 1e-4f);
    // Unfrozen, 5 rad/s would have turned the ball by 2 radians in that time.
    EXPECT_EQ(o.GetTransform().Rotation(), Quaternion::Identity());
}

TEST_F(ComponentBodies, MovingAParentDragsItsDynamicChildAndAFrozenAxisHoldsThere) {
    SceneObject& guide = Object("Guide", {0, 0, 0});
    SceneObject& die = Object("Die", {0, 5, 0}, &guide.GetTransform());
    Box(die, {0.5f, 0.5f, 0.5f});
    Rigidbody& body = Body(die, false);
    body.SetConstraints(FreezePositionX);
    float y = 5.0f;
    for (int i = 1; i <= 30; ++i) {
        // The child's own transform is never set; its world position changes only through the
        // parent, and the body has to notice that.
        guide.GetTransform().SetPosition({0.1f * i, 0, 0});
        Frames(1);
        Vector3 p = die.GetTransform().Position();
        EXPECT_NEAR(p.x, 0.1f * i, 1e-5f) << "step " << i;
        // Taking over the dragged pose may not reset the fall: each step must end lower than the
        // one before.
        EXPECT_LT(p.y, y) << "step " << i << ": still falling";
        y = p.y;
    }
    EXPECT_FALSE(body.IsSleeping());
}

TEST_F(ComponentBodies, KinematicBodySwitchedToDynamicStartsWhereItsTransformWasPut) {
    SceneObject& o = Object("Shot", {0, 0, 0});
    Sphere(o, 0.1f, false);
    Rigidbody& body = Body(o, true);
    Frames(3);
    o.GetTransform().SetPosition({4, 6, 2});
    // No frame runs between the move and the switch, so the body must take over the waiting
    // transform here. Otherwise it would start from its old place at the origin.
    body.SetKinematic(false);
    body.AddForce({0, 0, 5}, ForceMode::VelocityChange);
    Frames(1);
    Vector3 p = o.GetTransform().Position();
    EXPECT_NEAR(p.x, 4.0f, 1e-5f);
    // One step of falling from the new height: 6 - 0.0039.
    EXPECT_NEAR(p.y, 6.0f - 9.81f * kStep * kStep, 1e-4f);
    EXPECT_NEAR(p.z, 2.0f + 5.0f * kStep, 1e-5f);
}

TEST_F(ComponentBodies, TeleportedDynamicBodyKeepsItsVelocity) {
    SceneObject& o = Object("Ball", {0, 0, 0});
    Sphere(o, 0.2f, false);
    Rigidbody& body = Body(o, false, false);
    body.SetVelocity({1, 0, 0});
    Frames(5);
    o.GetTransform().SetPosition({10, 0, 0});
    Frames(1);
    // 10 plus one step at 1 m/s, 10.02 in all: the new position is taken first and then moved on
    // with the velocity the body kept.
    EXPECT_NEAR(o.GetTransform().Position().x, 10.0f + kStep, 1e-5f);
    EXPECT_NEAR(body.Velocity().x, 1.0f, 1e-6f);
}

TEST_F(ComponentBodies, ConstantAccelerationIsAddedEveryStep) {
    SceneObject& o = Object("Stone", {0, 0, 0});
    Sphere(o, 0.2f, false);
    Rigidbody& body = Body(o, false, false);
    Frames(1);
    body.SetConstantAcceleration({0, -5, 0});
    Frames(10);
    // Ten steps of 0.02 s at -5 m/s² give -1 m/s. World gravity is off for this body, so nothing
    // else adds to it.
    EXPECT_NEAR(body.Velocity().y, -5.0f * 10 * kStep, 1e-4f);
}

TEST_F(ComponentBodies, SecondColliderOnABodyIsLeftOutWithOneLogLine) {
    ScopedLogCapture log;
    SceneObject& o = Object("Double", {0, 5, 0});
    Body(o, false);
    Box(o, {0.5f, 0.5f, 0.5f});
    Sphere(o, 3.0f, false);
    // Switching the object off and on sets its colliders up again, which must not repeat the
    // warning.
    o.SetActive(false);
    o.SetActive(true);
    int lines = 0;
    for (const std::string& line : log.Lines()) lines += line.find("more than one collider") != std::string::npos;
    EXPECT_EQ(lines, 1);
    Frames(25);
    // The 3 m sphere takes no part: nothing stops the small box falling on it.
    EXPECT_NEAR(o.GetTransform().Position().y, 5.0f - FallAfter(25), 1e-4f);
    ::rollway::RaycastHit hit;
    // The ray starts at x = 5 and ends at 0.5, short of the box face at 0.25. A 3 m sphere would
    // be hit at x = 3, so a miss shows that it is absent from queries as well.
    EXPECT_FALSE(Physics::Raycast({5, o.GetTransform().Position().y, 0}, {-1, 0, 0}, hit, 4.5f));
}

TEST_F(ComponentBodies, MeshColliderWithoutAMeshWaitsQuietlyForOne) {
    ScopedLogCapture log;
    SceneObject& terrain = Object("Terrain", {0, 0, 0});
    auto& collider = terrain.AddComponent<MeshCollider>();
    SceneObject& box = Object("Box", {0, 0.5f, 0});
    Box(box, {0.5f, 0.5f, 0.5f});
    Body(box, true);
    ::rollway::RaycastHit hit;
    // At x = 1, z = 1 the ray passes beside the box, so only the terrain could be hit, and it has
    // no shape yet.
    EXPECT_FALSE(Physics::Raycast({1, 5, 1}, {0, -1, 0}, hit, 10.0f));
    collider.SetMesh(GridMesh(4, 5.0f));  // the merged terrain arrives
    // No frame runs after SetMesh, so the query itself has to see the new mesh.
    ASSERT_TRUE(Physics::Raycast({1, 5, 1}, {0, -1, 0}, hit, 10.0f));
    EXPECT_EQ(hit.collider, &collider);
    EXPECT_NEAR(hit.distance, 5.0f, 1e-4f);
    // A collider still waiting for its mesh is a normal state and must not be logged as an error.
    EXPECT_TRUE(log.Lines().empty()) << log.Joined();
}

TEST_F(ComponentBodies, DebugShapesNameTheirCollidersWithScaledSizes) {
    SceneObject& range = Object("Range", {1, 2, 3});
    range.GetTransform().SetLocalScale({2, 2, 2});
    auto& sphere = Sphere(range, 1.5f, true);
    Frames(1);
    std::vector<ColliderDebugShape> shapes;
    CollectColliderDebugShapes(shapes);
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(shapes[0].collider, &sphere);
    EXPECT_EQ(shapes[0].body.shape, ShapeType::Sphere);
    // The radius of 1.5 times the scale of 2: debug shapes carry world sizes, ready to draw.
    EXPECT_FLOAT_EQ(shapes[0].body.radius, 3.0f);
    EXPECT_TRUE(shapes[0].body.isTrigger);
    EXPECT_EQ(shapes[0].body.pose.position, (Vector3{1, 2, 3}));
}

}  // namespace
}  // namespace rollway::physics
