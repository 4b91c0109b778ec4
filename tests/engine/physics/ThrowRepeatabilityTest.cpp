// A die thrown as a throw-away copy and then for real, with the same launch, must follow
// the same path bit for bit, whatever the world simulated and removed before.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "PhysicsTestKit.h"

namespace rollway::physics {
namespace {

using namespace testkit;

constexpr int kDiceLayer = 10;
constexpr int kMaxSteps = 1500;

struct Launch {
    Vector3 position;
    Quaternion rotation;
    Vector3 velocity;
    Vector3 angularVelocity;
};

uint64_t HashPose(uint64_t h, const Pose& pose) {
    const float values[7] = {pose.position.x, pose.position.y, pose.position.z, pose.rotation.x,
                             pose.rotation.y, pose.rotation.z, pose.rotation.w};
    unsigned char bytes[sizeof values];
    std::memcpy(bytes, values, sizeof values);
    for (unsigned char byte : bytes) h = (h ^ byte) * 1099511628211ull;
    return h;
}

class ThrowRepeatability : public ::testing::Test {
protected:
    void SetUp() override {
        world.SetLayersCollide(kDiceLayer, kDiceLayer, false);
        world.CreateBody(ground.Desc());
        // Tray: four kinematic walls, six kinematic towers.
        const Vector3 wallAt[4] = {{4, 0.5f, 0}, {-4, 0.5f, 0}, {0, 0.5f, 4}, {0, 0.5f, -4}};
        const Vector3 wallSize[4] = {{0.4f, 1, 8}, {0.4f, 1, 8}, {8, 1, 0.4f}, {8, 1, 0.4f}};
        for (int i = 0; i < 4; ++i) world.CreateBody(KinematicDesc(ShapeDesc::Box(wallSize[i]), wallAt[i]));
        for (int i = 0; i < 12; ++i) {
            Vector3 at{-2.75f + 0.5f * i, 1.0f, (i % 2) ? 0.7f : -0.7f};
            world.CreateBody(KinematicDesc(ShapeDesc::Capsule(0.3f, 2.0f), at));
        }
        // The real die waits kinematic at the throw point, on a layer dice do not hit.
        realDie = world.CreateBody(DieDesc(true));
        for (int i = 0; i < 13; ++i) world.Step(kStep);
    }

    static BodyDesc DieDesc(bool kinematic) {
        BodyDesc d = DynamicDesc(ShapeDesc::Box({0.5f, 0.5f, 0.5f}), {0, 2, 0});
        d.isKinematic = kinematic;
        d.friction = 0.6f;
        d.restitution = 0.3f;
        d.layer = kDiceLayer;
        return d;
    }

    Launch RandomLaunch() {
        std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
        Launch l;
        l.position = {unit(rng) * 2.5f, 1.0f + unit(rng) * 0.6f, unit(rng) * 2.5f};
        l.rotation = Quaternion::Euler(unit(rng) * 180, unit(rng) * 180, unit(rng) * 180);
        l.velocity = Vector3{unit(rng), unit(rng) * 0.5f, unit(rng)} * 6.0f;
        l.angularVelocity = Vector3{unit(rng), unit(rng), unit(rng)} * 15.0f;
        return l;
    }

    // Steps until the die sleeps (or the bound), returning the hash after every step.
    std::vector<uint64_t> Fly(BodyId die, const Launch& l) {
        world.SetPose(die, l.position, l.rotation);
        world.SetVelocity(die, l.velocity);
        world.SetAngularVelocity(die, l.angularVelocity);
        std::vector<uint64_t> hashes;
        uint64_t h = 14695981039346656037ull;
        for (int i = 0; i < kMaxSteps && !world.IsSleeping(die); ++i) {
            world.Step(kStep);
            h = HashPose(h, world.GetPose(die));
            hashes.push_back(h);
        }
        return hashes;
    }

    // History the real throw must not depend on: bodies that come, move and go again
    // (the newest first, as a pool hands them back) beside the tray, and idle steps.
    void Churn() {
        std::vector<BodyId> extras;
        int count = static_cast<int>(rng() % 6);
        for (int i = 0; i < count; ++i) {
            Vector3 at{7.0f + static_cast<float>(rng() % 3), 0.3f + 0.5f * i, static_cast<float>(rng() % 5) - 2.0f};
            BodyDesc d = (i % 2) ? DynamicDesc(ShapeDesc::Sphere(0.2f), at)
                                 : KinematicDesc(ShapeDesc::Capsule(0.3f, 2.0f), at, i == 2);
            extras.push_back(world.CreateBody(d));
        }
        for (int idle = static_cast<int>(rng() % 8); idle > 0; --idle) {
            for (BodyId e : extras)
                if (world.IsKinematic(e)) {
                    Pose p = world.GetPose(e);
                    world.SetPose(e, p.position + Vector3{0, 0, 0.05f}, p.rotation);
                }
            world.Step(kStep);
        }
        for (auto it = extras.rbegin(); it != extras.rend(); ++it) world.DestroyBody(*it);
    }

    GridMesh ground{20, 10.0f, 0.0f};
    PhysicsWorld world;
    BodyId realDie = kNoBody;
    std::mt19937 rng{20240611u};
};

TEST_F(ThrowRepeatability, CopyAndRealThrowMatchBitForBit) {
    const int throws = 200;
    int slept = 0;
    for (int t = 0; t < throws; ++t) {
        Launch launch = RandomLaunch();

        BodyId copy = world.CreateBody(DieDesc(false));
        std::vector<uint64_t> predicted = Fly(copy, launch);
        Pose predictedPose = world.GetPose(copy);
        world.DestroyBody(copy);

        Churn();

        world.SetKinematic(realDie, false);
        std::vector<uint64_t> real = Fly(realDie, launch);
        Pose realPose = world.GetPose(realDie);
        slept += world.IsSleeping(realDie);

        ASSERT_EQ(predicted.size(), real.size()) << "throw " << t;
        for (size_t i = 0; i < real.size(); ++i)
            ASSERT_EQ(predicted[i], real[i]) << "throw " << t << " diverged at step " << i;
        ASSERT_EQ(std::memcmp(&predictedPose, &realPose, sizeof(Pose)), 0) << "throw " << t;

        world.SetKinematic(realDie, true);
        world.SetPose(realDie, {0, 2, 0}, Quaternion::Identity());
    }
    // Most throws settle; the rest hit the bound, which must repeat just as well.
    EXPECT_GT(slept, throws * 8 / 10);
}

}  // namespace
}  // namespace rollway::physics
