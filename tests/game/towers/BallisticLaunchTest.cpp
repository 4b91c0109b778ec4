/*
 * Checks CalculateShotForce, which takes a launch point, a target, a wished elevation in degrees
 * and a vertical gravity, and gives back an elevation and a launch velocity. The plain tests call
 * it directly and compare the result with hand-worked ballistics, with the limits on the
 * elevation, and with the zero velocity given when there is no horizontal distance to cover. The
 * fixture test hands the velocity to a physics body and steps the world until the flight shows
 * whether it meets the target.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "TowerTestKit.h"
#include "game/towers/BallisticLaunch.h"

using namespace rollway;
using namespace rollway::towerkit;

namespace {

constexpr float kGravity = -9.81f;

TEST(BallisticLaunchTest, LevelTargetAtFortyFiveDegrees) {
    const ShotForce shot = CalculateShotForce({0, 0, 0}, {0, 0, 10}, 45.0f, kGravity);
    EXPECT_FLOAT_EQ(shot.angle, 45.0f);
    // The range on level ground is v² · sin(2 · angle) / g. At 45 degrees the sine is 1, so v² =
    // 9.81 × 10 = 98.1 and v is about 9.905.
    EXPECT_NEAR(shot.velocity.SqrMagnitude(), 98.1f, 1e-3f);
    EXPECT_NEAR(shot.velocity.Magnitude(), 9.905f, 1e-3f);
    EXPECT_NEAR(shot.velocity.x, 0.0f, 1e-5f);
    EXPECT_NEAR(shot.velocity.y, shot.velocity.z, 1e-4f);  // 45 degrees up, towards +z
    EXPECT_GT(shot.velocity.z, 0.0f);
}

TEST(BallisticLaunchTest, ElevationIsClampedBetweenTheLineOfSightAndEightyFive) {
    // A rise of about 5.77 over a horizontal 10 puts the line of sight at exactly 30 degrees, up
    // or down depending on which end is raised.
    const float rise30 = 10.0f * std::tan(30.0f * 3.14159265f / 180.0f);
    struct Case {
        const char* name;
        Vector3 origin, target;
        float desired, expected;
    } cases[] = {
        {"level target keeps its angle", {0, 0, 0}, {3, 0, 4}, 60.0f, 60.0f},
        {"above at 30: line of sight plus 5", {0, 0, 0}, {0, rise30, 10}, 20.0f, 35.0f},
        {"above at 30: steeper wish is kept", {0, 0, 0}, {0, rise30, 10}, 50.0f, 50.0f},
        {"the mortar's close angle", {0, 0, 0}, {0, 0, 10}, 87.0f, 85.0f},
        {"below at 30: never under the line", {0, rise30, 0}, {0, 0, 10}, -45.0f, -30.0f},
        {"below at 30: a wish above the line stays", {0, rise30, 0}, {0, 0, 10}, 10.0f, 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ShotForce shot = CalculateShotForce(c.origin, c.target, c.desired, kGravity);
        EXPECT_NEAR(shot.angle, c.expected, 1e-3f);
        // The -30 case aims right along the line to the target, a path no finite speed can hold
        // under gravity, so the velocity's direction is compared for upward shots alone.
        if (c.expected > 0.0f) {
            EXPECT_NEAR(std::asin(shot.velocity.Normalized().y) * 180.0f / 3.14159265f, c.expected, 1e-2f);
        }
    }
}

TEST(BallisticLaunchTest, UnreachableTargetsGiveNoVelocity) {
    struct Case {
        const char* name;
        Vector3 target;
    } cases[] = {
        {"straight above", {0, 5, 0}},
        {"straight below", {0, -5, 0}},
        {"the launch point itself", {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The third case needs origin and target to coincide; the other two start at zero,
        // straight below or above their target.
        const Vector3 origin = c.target == Vector3{1, 2, 3} ? Vector3{1, 2, 3} : Vector3{0, 0, 0};
        const ShotForce shot = CalculateShotForce(origin, c.target, 45.0f, kGravity);
        EXPECT_EQ(shot.velocity, Vector3::Zero());
        // With no horizontal distance a division could yield NaN or infinity, so the angle must
        // stay a usable number too.
        EXPECT_TRUE(std::isfinite(shot.angle));
    }
}

class BallisticFlightTest : public TowerWorldTest {};

// The velocity is meant for a body without drag under the world's gravity plus an extra
// pull (the catapult stone): flown by the physics it passes through the target.
TEST_F(BallisticFlightTest, LaunchedBodyPassesThroughTheTarget) {
    struct Case {
        Vector3 origin, target;
        float angle, extraGravity;
    } cases[] = {
        {{0, 1, 0}, {3, -0.65f, 2}, 50.0f, -20.0f},
        {{2, 1.2f, 1}, {-1, -0.65f, 5.5f}, 78.0f, 0.0f},
        {{0, 0, 0}, {0, 1.5f, -4}, 45.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "angle " << c.angle << ", extra " << c.extraGravity);
        SceneObject& o = CreateObject("Body");
        o.SetLayer(Layer("Projectiles"));
        o.GetTransform().SetPosition(c.origin);
        o.AddComponent<SphereCollider>()._radius = 0.05f;
        Rigidbody& body = o.AddComponent<Rigidbody>();
        // The solver gets the sum of both pulls, while the body receives them separately: world
        // gravity from the physics and the extra part as a constant acceleration. Changing one
        // side alone would bend the flight away from the target.
        const ShotForce shot = CalculateShotForce(c.origin, c.target, c.angle, Physics::Gravity().y + c.extraGravity);
        body.SetConstantAcceleration({0, c.extraGravity, 0});
        body.AddForce(shot.velocity, ForceMode::VelocityChange);
        float closest = 1e9f;
        for (int i = 0; i < 300; ++i) {
            Frames(1);
            closest = std::min(closest, Vector3::Distance(o.GetTransform().Position(), c.target));
        }
        // The position is sampled once per frame, so the closest sample can lie a little before or
        // after the true pass.
        EXPECT_LT(closest, 0.35f);
        Destroy(o);
    }
}

}  // namespace
