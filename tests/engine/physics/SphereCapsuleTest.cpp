// Sphere against capsule, the pair of every tower range and every blast against a unit:
// overlap queries and trigger notifications follow the exact distance between the sphere's
// centre and the capsule's core segment, whichever body came first and however the capsule
// lies.
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsTestKit.h"

namespace rollway::physics {
namespace {

using namespace testkit;

constexpr float kCapsuleRadius = 0.25f;
constexpr float kCapsuleHeight = 1.5f;  // a core segment of 1 between the caps' centres

struct Placement {
    const char* name;
    int axis;              // of the capsule
    Quaternion rotation;   // of the capsule's body
    Vector3 direction;     // unit, from the capsule's centre to the sphere's centre
    float coreDistance;    // from the centre to the nearest core point, along direction
};

// Beside the core, off the end of a cap, along a tilted capsule.
const Placement kPlacements[] = {
    {"beside an upright capsule", 1, Quaternion::Identity(), {1, 0, 0}, 0.0f},
    {"above an upright capsule's cap", 1, Quaternion::Identity(), {0, 1, 0}, 0.5f},
    {"beside a lying capsule", 0, Quaternion::Identity(), {0, 0, -1}, 0.0f},
    {"off a lying capsule's end", 2, Quaternion::Identity(), {0, 0, 1}, 0.5f},
    {"across a tilted capsule", 1, Quaternion::Euler(0, 0, 90), {0, 1, 0}, 0.0f},
};

TEST(SphereCapsuleTest, OverlapQueriesMeetACapsuleExactlyAtItsSurface) {
    for (const Placement& p : kPlacements) {
        for (float sphereRadius : {0.1f, 3.0f}) {
            SCOPED_TRACE(p.name);
            SCOPED_TRACE(sphereRadius);
            PhysicsWorld world;
            const Vector3 at{2, 1, -3};
            const BodyId capsule = world.CreateBody(
                KinematicDesc(ShapeDesc::Capsule(kCapsuleRadius, kCapsuleHeight, p.axis), at));
            world.SetPose(capsule, at, p.rotation);
            const float touching = p.coreDistance + kCapsuleRadius + sphereRadius;
            BodyId found[2];
            for (float gap : {-0.01f, -0.002f, 0.002f, 0.01f}) {
                const Vector3 centre = at + p.direction * (touching + gap);
                EXPECT_EQ(world.OverlapSphere(centre, sphereRadius, kAllLayers, found, 2), gap < 0 ? 1 : 0) << gap;
            }
        }
    }
}

TEST(SphereCapsuleTest, RangeSphereTriggerHearsACapsuleComeAndGoAtItsSurface) {
    for (bool capsuleFirst : {false, true}) {
        SCOPED_TRACE(capsuleFirst ? "capsule made first" : "range made first");
        PhysicsWorld world;
        const float range = 2.0f;
        auto makeRange = [&] { return world.CreateBody(StaticDesc(ShapeDesc::Sphere(range), {0, 0, 0}, true)); };
        auto makeUnit = [&] {
            return world.CreateBody(KinematicDesc(ShapeDesc::Capsule(kCapsuleRadius, kCapsuleHeight), {-4, 0, 0}));
        };
        BodyId sphere = capsuleFirst ? kNoBody : makeRange();
        const BodyId unit = makeUnit();
        if (capsuleFirst) sphere = makeRange();
        // The unit walks along x through the range's centre, 0.01 a step.
        float enteredAt = NAN, leftAt = NAN;
        for (int i = 0; i <= 800; ++i) {
            const float x = -4.0f + 0.01f * static_cast<float>(i);
            world.SetPose(unit, {x, 0, 0}, Quaternion::Identity());
            world.Step(kStep);
            for (const ContactEvent& e : world.Events()) {
                ASSERT_TRUE((e.bodyA == sphere && e.bodyB == unit) || (e.bodyA == unit && e.bodyB == sphere));
                if (e.type == ContactEventType::TriggerEnter) enteredAt = x;
                if (e.type == ContactEventType::TriggerExit) leftAt = x;
            }
        }
        const float reach = range + kCapsuleRadius;
        EXPECT_NEAR(enteredAt, -reach, 0.011f);
        EXPECT_NEAR(leftAt, reach, 0.011f);
        EXPECT_GT(leftAt, reach) << "it leaves only once apart";
    }
}

}  // namespace
}  // namespace rollway::physics
