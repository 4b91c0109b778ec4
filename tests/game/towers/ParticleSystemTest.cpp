// The particle-effect component as the effects use it: bursts, timed and looping
// emission, stopping, gravity, scaled time and deactivation.
#include <gtest/gtest.h>

#include "engine/scene/World.h"
#include "platform/Rendering.h"
#include "platform/Time.h"

using namespace rollway;

namespace {

// The world is declared first because members are built in order: the object and its component are
// created while it already stands.
class ParticleSystemTest : public ::testing::Test {
protected:
    World world;
    SceneObject& object = CreateObject("effect");
    ParticleSystem& ps = object.AddComponent<ParticleSystem>();

    // Emission is zeroed here, so a test gets only the particles it asks for. The ten-second
    // lifetime outlasts the longest run of these tests, so unless a test shortens it, the count of
    // live particles equals the count emitted.
    void SetUp() override {
        ps._burst = 0;
        ps._rate = 0.0f;
        ps._lifetime = 10.0f;
        world.Frame(0.02f);  // started
    }
    // The half rounds to the nearest whole number of frames, since the division can land just
    // under it: 0.42 / 0.02 must give 21 steps, not 20.
    void Run(float seconds, float dt = 0.02f) {
        for (int i = 0, n = static_cast<int>(seconds / dt + 0.5f); i < n; ++i) world.Frame(dt);
    }
};

TEST_F(ParticleSystemTest, BurstLeavesFromTheObjectWithinTheConeAroundItsForward) {
    object.GetTransform().SetPosition({1, 2, 3});
    object.GetTransform().SetEulerAngles({0, 90, 0});  // forward is +x
    ps._burst = 12;
    ps._speed = 4.0f;
    ps._spread = 30.0f;
    ps.Play();
    // No frame has run since Play, so the burst has to leave inside the call itself, and the
    // particles still sit exactly at the object.
    ASSERT_EQ(ps.AliveCount(), 12);
    ASSERT_EQ(ps.Particles().size(), 12u);
    for (const ParticleSystem::Particle& p : ps.Particles()) {
        EXPECT_LT(Vector3::Distance(p.position, {1, 2, 3}), 1e-5f);
        EXPECT_NEAR(p.velocity.Magnitude(), 4.0f, 1e-4f);
        EXPECT_LE(Vector3::Angle(p.velocity, {1, 0, 0}), 30.0f + 1e-3f);
    }
}

TEST_F(ParticleSystemTest, BufferIsReservedOnceAndNeverOverflows) {
    ps._maxParticles = 16;
    ps._burst = 100;
    ps._rate = 1000.0f;
    ps._looping = true;
    ps.Play();
    EXPECT_EQ(ps.AliveCount(), 16);
    // A vector that grew would move its storage, so an unchanged address after a second of
    // emission far over the limit shows that the buffer was not reallocated.
    const ParticleSystem::Particle* buffer = ps.Particles().data();
    Run(1.0f);
    EXPECT_EQ(ps.AliveCount(), 16);
    EXPECT_EQ(ps.Particles().data(), buffer);
}

TEST_F(ParticleSystemTest, TimedPlayEmitsForItsDurationLoopingGoesOn) {
    ps._rate = 50.0f;
    ps._duration = 0.5f;
    ps._maxParticles = 500;
    ps.Play();
    Run(1.0f);
    EXPECT_FALSE(ps.IsPlaying());
    // 50 a second for 0.5 seconds makes 25, and none has died yet. The tolerance of one allows for
    // how the frames fall on the end of the duration.
    EXPECT_NEAR(ps.AliveCount(), 25, 1);

    // Switching the object off drops the 25 particles still alive. Without it the looping part
    // would count 125 instead of 50 * 2 = 100.
    object.SetActive(false);
    object.SetActive(true);
    ps._looping = true;
    ps.Play();
    Run(2.0f);
    EXPECT_TRUE(ps.IsPlaying());
    EXPECT_NEAR(ps.AliveCount(), 100, 1);
}

TEST_F(ParticleSystemTest, StopLetsLiveParticlesDieWithinTheirLifetime) {
    ps._rate = 100.0f;
    ps._lifetime = 0.5f;
    ps._looping = true;
    ps.Play();
    Run(0.3f);
    const int alive = ps.AliveCount();
    ASSERT_GT(alive, 10);
    ps.Stop();
    // The oldest particle is now about 0.4 seconds old, under the 0.5 lifetime, so the effect is
    // no longer playing but still alive.
    Run(0.1f);
    EXPECT_FALSE(ps.IsPlaying());
    EXPECT_TRUE(ps.IsAlive());
    EXPECT_LE(ps.AliveCount(), alive);
    // 0.1 + 0.42 seconds since Stop is just over the lifetime, so even a particle emitted right
    // before Stop has expired.
    Run(0.42f);
    EXPECT_EQ(ps.AliveCount(), 0);
    EXPECT_FALSE(ps.IsAlive());
}

TEST_F(ParticleSystemTest, GravityPullsDownInScaledTime) {
    ps._burst = 1;
    ps._speed = 0.0f;
    ps._gravity = 10.0f;
    ps.Play();
    Run(1.0f);
    ASSERT_EQ(ps.AliveCount(), 1);
    const ParticleSystem::Particle moved = ps.Particles()[0];
    EXPECT_NEAR(moved.velocity.y, -10.0f, 1e-3f);
    // The expected 5.1 comes from fifty steps that each update the velocity before the position:
    // 10 * 0.02 * 0.02 * (1 + 2 + ... + 50) = 5.1. The exact curve would give 5.0, which the
    // tolerance shuts out.
    EXPECT_NEAR(moved.position.y, -5.1f, 0.05f);
    EXPECT_NEAR(moved.age, 1.0f, 1e-3f);

    Time::SetTimeScale(0.5f);
    // Half a second at half speed adds 0.25 seconds of age, and 10 * 0.25 = 2.5 of downward speed.
    Run(0.5f);
    const ParticleSystem::Particle slowed = ps.Particles()[0];
    EXPECT_NEAR(slowed.age, 1.25f, 1e-3f);
    EXPECT_NEAR(slowed.velocity.y, -12.5f, 1e-3f);

    Time::SetTimeScale(0.0f);  // paused: nothing ages or moves
    Run(0.5f);
    EXPECT_EQ(ps.Particles()[0].age, slowed.age);
    EXPECT_EQ(ps.Particles()[0].position.y, slowed.position.y);
}

TEST_F(ParticleSystemTest, DeactivationClearsEverything) {
    ps._burst = 8;
    ps._looping = true;
    ps._rate = 20.0f;
    ps.Play();
    Run(0.2f);
    object.SetActive(false);
    EXPECT_EQ(ps.AliveCount(), 0);
    EXPECT_TRUE(ps.Particles().empty());
    EXPECT_FALSE(ps.IsAlive());
    ps.Play();  // an inactive effect shows nothing
    EXPECT_FALSE(ps.IsAlive());
    object.SetActive(true);
    Run(0.2f);
    EXPECT_FALSE(ps.IsAlive());  // not played again on its own
}

TEST_F(ParticleSystemTest, PlayOnAwakeStartsOnEveryActivation) {
    SceneObject& o = CreateObject("auto");
    // Switched off before the component is added, so that its fields are set by the time the first
    // activation reads them.
    o.SetActive(false);
    ParticleSystem& autoPs = o.AddComponent<ParticleSystem>();
    autoPs._playOnAwake = true;
    autoPs._burst = 3;
    o.SetActive(true);
    EXPECT_TRUE(autoPs.IsPlaying());
    EXPECT_EQ(autoPs.AliveCount(), 3);
    o.SetActive(false);
    o.SetActive(true);
    // Three and not six: the deactivation removed the first burst before the second one left.
    EXPECT_EQ(autoPs.AliveCount(), 3);
}

}  // namespace
