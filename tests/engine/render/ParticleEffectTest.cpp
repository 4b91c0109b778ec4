// Emission, lifetime and motion of the CPU particle system.
#include <gtest/gtest.h>

#include "engine/render/ParticleEffect.h"

namespace rollway::render {
namespace {

// Equal minimum and maximum lifetimes take the chance out of the particle counts. The limit of
// 1000 is far above what these rates produce, so it does not interfere unless a test lowers it.
ParticleSettings Steady(float rate, float lifetime) {
    ParticleSettings s;
    s.rate = rate;
    s.lifetimeMin = s.lifetimeMax = lifetime;
    s.duration = 1.0f;
    s.looping = true;
    s.maxParticles = 1000;
    return s;
}

void Advance(ParticleEffect& ps, float seconds, float dt = 0.02f) {
    for (float t = 0.0f; t < seconds - 1e-4f; t += dt) ps.Simulate(dt);
}

TEST(ParticleEffect, EmitsAtItsRateAndKeepsOnlyLiveParticles) {
    ParticleEffect ps(Steady(50.0f, 0.5f));
    ps.Play();
    Advance(ps, 2.0f);
    // Steady state: rate x lifetime particles alive.
    EXPECT_NEAR(ps.ParticleCount(), 25, 2);
}

TEST(ParticleEffect, BurstsFireOncePerCycle) {
    // No steady emission and a lifetime of 10 seconds, so nothing dies and the count is a running
    // total of the bursts.
    ParticleSettings s = Steady(0.0f, 10.0f);
    s.bursts = {{0.0f, 7}, {0.5f, 3}};
    ParticleEffect ps(s);
    ps.Play();
    ps.Simulate(0.02f);
    EXPECT_EQ(ps.ParticleCount(), 7);
    Advance(ps, 0.6f);
    EXPECT_EQ(ps.ParticleCount(), 10);
    // The time is now about 1.62 seconds. The bursts at 1.0 and 1.5 have added 7 and 3 to the
    // earlier 10.
    Advance(ps, 1.0f);   // into the second cycle
    EXPECT_EQ(ps.ParticleCount(), 20);
}

TEST(ParticleEffect, StopLetsLiveParticlesFinish) {
    ParticleEffect ps(Steady(100.0f, 0.5f));
    ps.Play();
    Advance(ps, 0.3f);
    int alive = ps.ParticleCount();
    ASSERT_GT(alive, 0);
    ps.Stop();
    ps.Simulate(0.02f);
    EXPECT_FALSE(ps.IsEmitting());
    EXPECT_TRUE(ps.IsAlive());
    EXPECT_LE(ps.ParticleCount(), alive);
    EXPECT_GT(ps.ParticleCount(), 0);
    // 0.62 seconds have passed since Stop, more than the 0.5 second lifetime, so even the youngest
    // particle is gone.
    Advance(ps, 0.6f);
    EXPECT_EQ(ps.ParticleCount(), 0);
    EXPECT_FALSE(ps.IsAlive());
}

TEST(ParticleEffect, OneShotEffectEndsAfterItsDuration) {
    ParticleSettings s = Steady(20.0f, 0.2f);
    s.looping = false;
    ParticleEffect ps(s);
    ps.Play();
    Advance(ps, 1.1f);
    EXPECT_FALSE(ps.IsEmitting());
    // Emission stops at the 1 second duration, and particles live 0.2 seconds, so by 1.4 seconds
    // none can be left.
    Advance(ps, 0.3f);
    EXPECT_FALSE(ps.IsAlive());
}

TEST(ParticleEffect, NeverExceedsItsCapacity) {
    ParticleSettings s = Steady(0.0f, 5.0f);
    s.maxParticles = 16;
    s.bursts = {{0.0f, 100}};
    ParticleEffect ps(s);
    ps.Play();
    ps.Simulate(0.02f);
    // The burst of 100 has already filled all 16 places, so a direct Emit must add nothing.
    ps.Emit(10);
    EXPECT_EQ(ps.ParticleCount(), 16);
}

// Zero angle and radius give one exact start point and direction. The turn of the emitter affects
// the launch direction, while gravity keeps pulling along world -y.
TEST(ParticleEffect, GravityAndSpeedMoveParticlesFromTheEmitter) {
    ParticleSettings s = Steady(0.0f, 5.0f);
    s.shape = EmitterShape::Cone;
    s.coneAngle = 0.0f;
    s.radius = 0.0f;
    s.speedMin = s.speedMax = 2.0f;
    s.gravity = {0, -10.0f, 0};
    ParticleEffect ps(s);
    // Cone along local +y, turned to shoot along world +x.
    ps.SetPose({1, 2, 3}, Quaternion::AngleAxis(-90.0f, Vector3::Forward()));
    ps.Emit(1);
    Advance(ps, 0.5f, 0.01f);
    const Particle& p = ps.ParticleAt(0);
    EXPECT_NEAR(p.position.x, 1.0f + 2.0f * 0.5f, 0.02f);
    // The exact fall is 1.25, giving y 0.75. Stepwise integration deviates a little from it, so
    // this tolerance is wider and the step is a short 0.01.
    EXPECT_NEAR(p.position.y, 2.0f - 0.5f * 10.0f * 0.25f, 0.08f);
    EXPECT_NEAR(p.position.z, 3.0f, 1e-4f);
}

TEST(ParticleEffect, ColourAndSizeFollowTheLifetime) {
    ParticleSettings s = Steady(0.0f, 1.0f);
    s.sizeMin = s.sizeMax = 2.0f;
    s.endSizeScale = 0.0f;
    s.startColor = {1, 0, 0, 1};
    s.endColor = {0, 0, 1, 0};
    ParticleEffect ps(s);
    ps.Emit(1);
    // Halfway through the one second life: size 2 shrinks to 1, and red and blue meet at 0.5, with
    // alpha at 0.5 too. Emit works here without Play.
    Advance(ps, 0.5f, 0.05f);
    const Particle& p = ps.ParticleAt(0);
    EXPECT_NEAR(ps.SizeOf(p), 1.0f, 0.01f);
    Color c = ps.ColorOf(p);
    EXPECT_NEAR(c.r, 0.5f, 0.01f);
    EXPECT_NEAR(c.b, 0.5f, 0.01f);
    EXPECT_NEAR(c.a, 0.5f, 0.01f);
}

}  // namespace
}  // namespace rollway::render
