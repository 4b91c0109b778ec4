// Trigger and collision notifications as components receive them: who is told, with
// which argument, in which order, and what deactivation does to them.
#include <gtest/gtest.h>

#include "ComponentTestKit.h"

namespace rollway::physics {
namespace {

using namespace componentkit;
using Seen = std::vector<std::string>;

class ComponentNotifications : public PhysicsComponentTest {
protected:
    // A tower range: a fixed trigger sphere.
    SceneObject& Range(const std::string& name, Vector3 at, float radius = 1.0f) {
        SceneObject& o = Object(name, at);
        Sphere(o, radius, true);
        o.AddComponent<ContactLog>();
        return o;
    }
    // A walking unit: a kinematic capsule moved by its transform.
    SceneObject& Unit(const std::string& name, Vector3 at) {
        SceneObject& o = Object(name, at);
        Capsule(o);
        Body(o, true);
        o.AddComponent<ContactLog>();
        return o;
    }
    static const Seen& Log(SceneObject& o) { return o.GetComponent<ContactLog>()->seen; }
};

TEST_F(ComponentNotifications, KinematicCapsuleMovedThroughTriggerEntersAndExitsOnceOnBothObjects) {
    SceneObject& range = Range("Range", {0, 0, 0});
    SceneObject& unit = Unit("Unit", {0, 0, -4});
    for (int i = 0; i <= 200; ++i) {
        unit.GetTransform().SetPosition({0, 0, -4.0f + 0.04f * i});
        Frames(1);
        bool inside = std::fabs(unit.GetTransform().Position().z) < 1.3f - 0.05f;
        if (inside) {
            EXPECT_EQ(Log(range).size(), 1u) << "z " << unit.GetTransform().Position().z;
        }
    }
    EXPECT_EQ(Log(range), (Seen{"trigger enter Unit", "trigger exit Unit"}));
    EXPECT_EQ(Log(unit), (Seen{"trigger enter Range", "trigger exit Range"}));
}

TEST_F(ComponentNotifications, ChildColliderOfABodyTellsItsOwnObjectAndTheBodysObject) {
    SceneObject& range = Range("Range", {0, 0, 0});
    SceneObject& unit = Unit("Unit", {0, 0, -4});
    SceneObject& catcher = Object("Catcher", {0, 0, -4}, &unit.GetTransform());
    Capsule(catcher, 0.4f)._isTrigger = true;
    catcher.AddComponent<ContactLog>();
    unit.GetTransform().SetPosition({0, 0, 0});
    Frames(1);
    EXPECT_EQ(catcher.GetComponent<Collider>()->AttachedRigidbody(), unit.GetComponent<Rigidbody>());
    EXPECT_EQ(Log(catcher), (Seen{"trigger enter Range"}));
    // The unit hears its own capsule and its catcher, each time with the range as the other side.
    EXPECT_EQ(Log(unit), (Seen{"trigger enter Range", "trigger enter Range"}));
    EXPECT_EQ(Log(range), (Seen{"trigger enter Unit", "trigger enter Catcher"}));
}

TEST_F(ComponentNotifications, DeactivatedInsideATriggerGivesNoExitAndReactivatedGivesAnEnter) {
    SceneObject& range = Range("Range", {0, 0, 0});
    SceneObject& unit = Unit("Unit", {0, 0, 0});
    Frames(1);
    ASSERT_EQ(Log(range), (Seen{"trigger enter Unit"}));
    unit.SetActive(false);
    Frames(3);
    EXPECT_EQ(Log(range), (Seen{"trigger enter Unit"}));
    unit.SetActive(true);
    Frames(1);
    EXPECT_EQ(Log(range), (Seen{"trigger enter Unit", "trigger enter Unit"}));
    EXPECT_EQ(Log(unit), (Seen{"trigger enter Range", "trigger enter Range"}));
}

// Deactivates the other side's object on its first notification.
class Deactivator : public Component {
public:
    ROLLWAY_COMPONENT(Deactivator)
    void OnTriggerEnter(Collider& other) override {
        if (!done) other.Object().SetActive(false);
        done = true;
    }
    bool done = false;
};

TEST_F(ComponentNotifications, ObjectDeactivatedEarlierInTheSameDispatchIsToldNothing) {
    SceneObject& range = Range("Range", {0, 0, 0});
    range.AddComponent<Deactivator>();
    SceneObject& first = Unit("First", {0, 0, -5});
    SceneObject& second = Unit("Second", {0, 0, -5});
    Frames(1);
    first.GetTransform().SetPosition({0, 0, 0.2f});
    second.GetTransform().SetPosition({0, 0, -0.2f});
    Frames(1);
    // The range deactivated First while telling it; Second still arrives.
    EXPECT_EQ(Log(range), (Seen{"trigger enter First", "trigger enter Second"}));
    EXPECT_EQ(Log(first), Seen{});
    EXPECT_EQ(Log(second), (Seen{"trigger enter Range"}));
}

TEST_F(ComponentNotifications, DeliveredInColliderCreationOrderAfterBodiesWereRemade) {
    SceneObject& range = Range("Range", {0, 0, 0});
    SceneObject& a = Unit("A", {0, 0, -5});
    SceneObject& b = Unit("B", {0, 0, 5});
    SceneObject& c = Unit("C", {5, 0, 0});
    Frames(1);
    // Pooled units come back with new bodies, B last; notifications keep the colliders' order.
    a.SetActive(false);
    b.SetActive(false);
    a.SetActive(true);
    b.SetActive(true);
    a.GetTransform().SetPosition({0, 0, 0.3f});
    b.GetTransform().SetPosition({0, 0, -0.3f});
    c.GetTransform().SetPosition({0.3f, 0, 0});
    Frames(1);
    EXPECT_EQ(Log(range), (Seen{"trigger enter A", "trigger enter B", "trigger enter C"}));
    // Exits come before enters within one step.
    a.GetTransform().SetPosition({0, 0, -5});
    b.SetActive(false);
    c.SetActive(false);
    c.SetActive(true);
    Frames(1);
    SceneObject& d = Unit("D", {0, 0, 0});
    (void)d;
    a.GetTransform().SetPosition({0, 0, 0});
    c.GetTransform().SetPosition({5, 0, 0});
    Frames(1);
    EXPECT_EQ(Log(range), (Seen{"trigger enter A", "trigger enter B", "trigger enter C", "trigger exit A",
                                "trigger enter C", "trigger exit C", "trigger enter A", "trigger enter D"}));
}

TEST_F(ComponentNotifications, CollisionGivesEachSideTheOtherWithNormalsTowardsIt) {
    SceneObject& floor = Object("Floor", {0, -0.5f, 0});
    Box(floor, {10, 1, 10});
    floor.AddComponent<ContactLog>();
    SceneObject& ball = Object("Ball", {0, 1, 0});
    Sphere(ball, 0.25f, false);
    Rigidbody& body = Body(ball, false);
    ball.AddComponent<ContactLog>();
    body.SetVelocity({0, -3, 0});
    for (int i = 0; i < 50 && Log(ball).empty(); ++i) Frames(1);

    ASSERT_EQ(Log(ball), (Seen{"collision enter Floor"}));
    ASSERT_EQ(Log(floor), (Seen{"collision enter Ball"}));
    const Collision& onBall = ball.GetComponent<ContactLog>()->collisions[0];
    const Collision& onFloor = floor.GetComponent<ContactLog>()->collisions[0];
    EXPECT_EQ(onBall.rigidbody, nullptr);
    EXPECT_EQ(onFloor.rigidbody, &body);
    ASSERT_GE(onBall.contactCount, 1);
    ASSERT_EQ(onFloor.contactCount, onBall.contactCount);
    EXPECT_NEAR(onBall.contacts[0].normal.y, 1.0f, 1e-3f);
    EXPECT_NEAR(onFloor.contacts[0].normal.y, -1.0f, 1e-3f);
    EXPECT_NEAR(onBall.contacts[0].point.y, 0.0f, 0.05f);
    // The floor sees the ball coming down at it; the ball sees the floor coming up.
    EXPECT_LT(onFloor.relativeVelocity.y, -3.0f);
    EXPECT_GT(onBall.relativeVelocity.y, 3.0f);
}

TEST_F(ComponentNotifications, ChangedColliderFieldsTakeEffectOnTheNextStep) {
    SceneObject& range = Range("Range", {0, 0, 0}, 1.0f);
    SceneObject& unit = Unit("Unit", {0, 0, 3});
    Frames(2);
    EXPECT_TRUE(Log(range).empty());
    range.GetComponent<SphereCollider>()->_radius = 3.0f;  // an upgraded tower
    Frames(1);
    EXPECT_EQ(Log(range), (Seen{"trigger enter Unit"}));
    // A trigger switched off turns into a solid collider: the trigger overlap ends quietly.
    range.GetComponent<SphereCollider>()->_isTrigger = false;
    Frames(1);
    EXPECT_EQ(Log(unit), (Seen{"trigger enter Range"}));
}

}  // namespace
}  // namespace rollway::physics
