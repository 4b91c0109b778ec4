/*
 * Simulates a fixed-capacity pool of particles on the CPU. Simulate first ages and moves the live
 * ones, then walks the emission clock through one or more cycles, with FireBursts turning each
 * stretch of time into Emit calls and EmitOne placing a particle by shape. Live particles fill the
 * first count_ slots of particles_, so removal reorders them and an index is good only until the
 * next Simulate. Random draws come from rng_, so the same seed, settings and sequence of calls
 * repeat the same effect.
 */
#include "engine/render/ParticleEffect.h"

#include <algorithm>
#include <utility>

namespace rollway::render {
namespace {
constexpr float kMinDuration = 0.01f;
constexpr int kMaxCyclesPerStep = 64;
}  // namespace

ParticleEffect::ParticleEffect(ParticleSettings settings) { SetSettings(std::move(settings)); }

// Clamps come before the resize because Emit trusts maxParticles to equal the pool size. The
// random stream restarts too, and a zero seed is replaced because xorshift never leaves zero.
void ParticleEffect::SetSettings(ParticleSettings settings) {
    settings_ = std::move(settings);
    settings_.maxParticles = std::max(0, settings_.maxParticles);
    settings_.duration = std::max(kMinDuration, settings_.duration);
    particles_.resize(static_cast<size_t>(settings_.maxParticles));
    count_ = std::min(count_, settings_.maxParticles);
    rng_ = settings_.seed != 0 ? settings_.seed : 0x9E3779B9u;
}

void ParticleEffect::SetPose(Vector3 position, Quaternion rotation) {
    position_ = position;
    rotation_ = rotation;
}

void ParticleEffect::Play() {
    emitting_ = true;
    cycleTime_ = 0.0f;
    emitCarry_ = 0.0f;
}

void ParticleEffect::Stop() { emitting_ = false; }

void ParticleEffect::Clear() { count_ = 0; }

void ParticleEffect::Emit(int count) {
    for (int i = 0; i < count && count_ < settings_.maxParticles; ++i) EmitOne();
}

float ParticleEffect::Random01() {
    // xorshift32: cheap, and the effect's own stream so it never disturbs game randomness.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The top 24 bits fit a float exactly, so the result stays below 1.
    return static_cast<float>(rng_ >> 8) * (1.0f / 16777216.0f);
}

Vector3 ParticleEffect::RandomInUnitSphere() {
    // Rejection sampling: about 52% of draws from the cube land in the sphere, so the fallback is
    // very rare.
    for (int tries = 0; tries < 16; ++tries) {
        Vector3 v{Random01() * 2.0f - 1.0f, Random01() * 2.0f - 1.0f, Random01() * 2.0f - 1.0f};
        if (v.SqrMagnitude() <= 1.0f) return v;
    }
    return {0.0f, 1.0f, 0.0f};
}

// Needs a free slot, which Emit checks before each call.
void ParticleEffect::EmitOne() {
    const ParticleSettings& s = settings_;
    Vector3 localPos, localDir;
    switch (s.shape) {
        case EmitterShape::Point: {
            localDir = RandomInUnitSphere().Normalized();
            if (localDir.SqrMagnitude() == 0.0f) localDir = Vector3::Up();
            break;
        }
        case EmitterShape::Sphere: {
            Vector3 v = RandomInUnitSphere();
            localPos = v * s.radius;
            localDir = v.Normalized();
            if (localDir.SqrMagnitude() == 0.0f) localDir = Vector3::Up();
            break;
        }
        case EmitterShape::Cone: {
            float angle = Random01() * 360.0f;
            // The square root spreads points evenly over the disc: a draw of 0.25 gives r = 0.5,
            // the circle holding a quarter of the area.
            float r = std::sqrt(Random01());
            Vector3 disc{CosDeg(angle) * r, 0.0f, SinDeg(angle) * r};
            localPos = disc * s.radius;
            float spread = static_cast<float>(std::tan(static_cast<double>(Clamp(s.coneAngle, 0.0f, 89.0f) * kDeg2Rad)));
            localDir = Vector3{disc.x * spread, 1.0f, disc.z * spread}.Normalized();
            break;
        }
        case EmitterShape::Box: {
            localPos = {(Random01() - 0.5f) * s.boxSize.x, (Random01() - 0.5f) * s.boxSize.y,
                        (Random01() - 0.5f) * s.boxSize.z};
            localDir = Vector3::Up();
            break;
        }
        case EmitterShape::Circle: {
            float angle = Random01() * 360.0f;
            localDir = {CosDeg(angle), 0.0f, SinDeg(angle)};
            localPos = localDir * s.radius;
            break;
        }
    }
    Particle& p = particles_[static_cast<size_t>(count_++)];
    p.position = position_ + rotation_ * localPos;
    p.velocity = (rotation_ * localDir) * RandomRange(s.speedMin, s.speedMax);
    p.age = 0.0f;
    // The floor keeps age / lifetime in ColorOf and SizeOf from dividing by zero.
    p.lifetime = std::max(1e-3f, RandomRange(s.lifetimeMin, s.lifetimeMax));
    p.startSize = RandomRange(s.sizeMin, s.sizeMax);
}

void ParticleEffect::FireBursts(float from, float to) {
    float span = to - from;
    if (span > 0.0f && settings_.rate > 0.0f) {
        // The fraction carries over: at rate 10 and steps of 0.016 s, each adds 0.16 and the
        // seventh emits one, leaving 0.12.
        emitCarry_ += settings_.rate * span;
        int n = static_cast<int>(emitCarry_);
        emitCarry_ -= static_cast<float>(n);
        Emit(n);
    }
    // Half-open range, so a burst exactly on a step boundary fires once, in the later step.
    for (const ParticleBurst& b : settings_.bursts)
        if (b.time >= from && b.time < to) Emit(b.count);
}

void ParticleEffect::Simulate(float dt) {
    if (!(dt > 0.0f)) return;
    const ParticleSettings& s = settings_;
    // Clamped so a long step stops a particle rather than reversing it.
    float keep = s.drag > 0.0f ? std::max(0.0f, 1.0f - s.drag * dt) : 1.0f;
    for (int i = 0; i < count_;) {
        Particle& p = particles_[static_cast<size_t>(i)];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last live particle fills the gap; i stays put so that one is aged too.
            p = particles_[static_cast<size_t>(--count_)];
            continue;
        }
        p.velocity += s.gravity * dt;
        p.velocity *= keep;
        p.position += p.velocity * dt;
        ++i;
    }
    if (!emitting_) return;
    float from = cycleTime_;
    float to = cycleTime_ + dt;
    for (int cycles = 0; cycles < kMaxCyclesPerStep; ++cycles) {
        if (to < s.duration) {
            FireBursts(from, to);
            cycleTime_ = to;
            return;
        }
        FireBursts(from, s.duration);
        if (!s.looping) {
            emitting_ = false;
            cycleTime_ = s.duration;
            return;
        }
        // With duration 1, a 0.3 s step from 0.9 emits over 0.9 to 1.0, then over 0 to 0.2.
        to -= s.duration;
        from = 0.0f;
    }
    cycleTime_ = 0.0f;  // a step spanning many cycles: emission was capped, restart cleanly
}

Color ParticleEffect::ColorOf(const Particle& p) const {
    return Color::Lerp(settings_.startColor, settings_.endColor, p.age / p.lifetime);
}

float ParticleEffect::SizeOf(const Particle& p) const {
    return p.startSize * LerpUnclamped(1.0f, settings_.endSizeScale, Clamp01(p.age / p.lifetime));
}

}  // namespace rollway::render
