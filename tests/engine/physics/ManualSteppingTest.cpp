// Stepping by hand with automatic steps off, as the throw prediction does: frames move
// nothing, each Simulate is one full step with its notifications, and a throw-away copy of
// the die predicts the real throw bit for bit.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "ComponentTestKit.h"
#include "engine/physics/PhysicsTypes.h"

namespace rollway::physics {
namespace {

using namespace componentkit;

class ManualStepping : public PhysicsComponentTest {};

TEST_F(ManualStepping, FramesAdvanceNoPhysicsAndSimulateStepsAndDeliversBeforeReturning) {
    SceneObject& range = Object("Range", {0, 0, 0});
    Sphere(range, 1.0f, true);
    auto& log = range.AddComponent<ContactLog>();
    SceneObject& ball = Object("Ball", {5, 5, 0});
    Sphere(ball, 0.25f, false);
    Rigidbody& body = Body(ball, false);
    SceneObject& unit = Object("Unit", {0, 0, -4});
    Capsule(unit);
    Body(unit, true);

    Physics::SetAutoSimulation(false);
    EXPECT_FALSE(Physics::AutoSimulation());
    unit.GetTransform().SetPosition({0, 0, 0});
    Frames(10);
    EXPECT_EQ(ball.GetTransform().Position().y, 5.0f);
    EXPECT_TRUE(log.seen.empty());

    Physics::Simulate(kStep);
    EXPECT_EQ(log.seen, (std::vector<std::string>{"trigger enter Unit"}));
    EXPECT_NEAR(body.Velocity().y, -9.81f * kStep, 1e-5f);
    EXPECT_LT(ball.GetTransform().Position().y, 5.0f);

    // Back on, no time was banked while off: one frame is one step.
    Physics::SetAutoSimulation(true);
    Frames(1);
    EXPECT_NEAR(body.Velocity().y, -2 * 9.81f * kStep, 1e-5f);
}

constexpr int kDice = 10;
constexpr int kMaxSteps = 1500;
const Vector3 kThrowPoint{0, 1.5f, 0};

struct Launch {
    Quaternion rotation;
    Vector3 velocity;
    Vector3 spin;
};

struct Rest {
    Pose pose;
    int steps = 0;
};

// A tray level: mesh ground, kinematic walls and towers, the real die waiting kinematic at
// the throw point on a layer dice do not hit.
class ThrowPrediction : public PhysicsComponentTest {
protected:
    void SetUp() override {
        PhysicsComponentTest::SetUp();
        data::LayerTable::InForce().ignoredPairs = {{kDice, kDice}};
        MeshGround();
        const Vector3 wallAt[4] = {{4, 0.5f, 0}, {-4, 0.5f, 0}, {0, 0.5f, 4}, {0, 0.5f, -4}};
        const Vector3 wallSize[4] = {{0.4f, 1, 8}, {0.4f, 1, 8}, {8, 1, 0.4f}, {8, 1, 0.4f}};
        for (int i = 0; i < 4; ++i) {
            SceneObject& wall = Object("Wall", wallAt[i]);
            Box(wall, wallSize[i]);
            Body(wall, true);
        }
        for (int i = 0; i < 6; ++i) {
            SceneObject& tower = Object("Tower", {-2.5f + i, 1.0f, (i % 2) ? 1.5f : -1.5f});
            Capsule(tower);
            Body(tower, true);
        }
        die = &CreateObject("Die");
        die->SetActive(false);  // configured like a template before it goes live
        die->SetLayer(kDice);
        die->GetTransform().SetPosition(kThrowPoint);
        auto& box = die->AddComponent<BoxCollider>();
        box._size = {0.5f, 0.5f, 0.5f};
        box._friction = 0.6f;
        box._bounciness = 0.3f;
        die->AddComponent<Rigidbody>()._isKinematic = true;
        die->SetActive(true);
        Frames(13);
        Physics::SetAutoSimulation(false);
    }

    Launch RandomLaunch() {
        std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
        Launch l;
        l.rotation = Quaternion::Euler(unit(rng) * 180, unit(rng) * 180, unit(rng) * 180);
        l.velocity = Vector3{unit(rng), unit(rng) * 0.5f, unit(rng)} * 6.0f;
        l.spin = Vector3{unit(rng), unit(rng), unit(rng)} * 15.0f;
        return l;
    }

    static Rest Throw(SceneObject& thrown, const Launch& l) {
        thrown.GetTransform().SetPositionAndRotation(kThrowPoint, l.rotation);
        Rigidbody& body = *thrown.GetComponent<Rigidbody>();
        body.SetKinematic(false);
        body.AddForce(l.velocity, ForceMode::VelocityChange);
        body.AddTorque(l.spin, ForceMode::VelocityChange);
        Rest rest;
        while (!body.IsSleeping() && rest.steps < kMaxSteps) {
            Physics::Simulate(kStep);
            ++rest.steps;
        }
        rest.pose = {thrown.GetTransform().Position(), thrown.GetTransform().Rotation()};
        return rest;
    }

    static bool SameBits(const Pose& a, const Pose& b) {
        return std::memcmp(&a.position, &b.position, sizeof a.position) == 0 &&
               std::memcmp(&a.rotation, &b.rotation, sizeof a.rotation) == 0;
    }

    SceneObject* die = nullptr;
    std::mt19937 rng{11u};
};

TEST_F(ThrowPrediction, RealDieRestsBitForBitWhereItsThrowAwayCopyDid) {
    for (int trial = 0; trial < 4; ++trial) {
        Launch launch = RandomLaunch();
        SceneObject& copy = Instantiate(*die);
        Rest predicted = Throw(copy, launch);
        ASSERT_LT(predicted.steps, kMaxSteps) << "trial " << trial;
        Destroy(copy);
        Frames(1);  // the copy goes at the end of the frame; no step runs meanwhile

        Rest real = Throw(*die, launch);
        EXPECT_EQ(real.steps, predicted.steps) << "trial " << trial;
        EXPECT_TRUE(SameBits(real.pose, predicted.pose))
            << "trial " << trial << ": " << real.pose.position.x << " vs " << predicted.pose.position.x;

        // Back to waiting at the throw point.
        die->GetComponent<Rigidbody>()->SetKinematic(true);
        die->GetTransform().SetPositionAndRotation(kThrowPoint, Quaternion::Identity());
        Frames(3);
    }
}

}  // namespace
}  // namespace rollway::physics
