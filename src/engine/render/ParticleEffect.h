#pragma once
// A CPU particle effect: one emitter, simulated in world space into buffers allocated
// once for the maximum particle count. The renderer draws all of an effect's particles
// as one batch of camera-facing (or velocity-stretched) quads.
#include <cstdint>
#include <vector>

#include "engine/render/Material.h"
#include "platform/Math.h"

namespace rollway::render {

enum class EmitterShape : uint8_t {
    Point,    // from the emitter position in every direction
    Sphere,   // from inside a sphere of `radius`, outwards
    Cone,     // from a disc of `radius` in the local x-z plane, within coneAngle of local +y
    Box,      // from inside boxSize, along local +y
    Circle,   // from a ring of `radius` in the local x-z plane, outwards along the ground
};

struct ParticleBurst {
    float time = 0.0f;   // seconds into the emission cycle
    int count = 10;
};

struct ParticleSettings {
    int maxParticles = 256;
    float duration = 1.0f;          // one emission cycle, seconds
    bool looping = true;            // otherwise emission stops after one cycle
    float rate = 10.0f;             // particles per second while emitting
    std::vector<ParticleBurst> bursts;

    EmitterShape shape = EmitterShape::Cone;
    float radius = 0.1f;
    float coneAngle = 25.0f;        // degrees from the axis
    Vector3 boxSize{1, 1, 1};

    float lifetimeMin = 1.0f, lifetimeMax = 1.0f;
    float speedMin = 1.0f, speedMax = 1.0f;
    float sizeMin = 0.1f, sizeMax = 0.1f;
    float endSizeScale = 1.0f;      // size factor reached at the end of a particle's life
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 0};     // colour over life runs from start to end
    Vector3 gravity{0, 0, 0};       // acceleration in world units per second squared
    float drag = 0.0f;              // fraction of velocity lost per second

    // Stretched particles when > 0: quads lie along the velocity, size * lengthScale +
    // speed * speedScale long and `size` wide.
    float lengthScale = 0.0f;
    float speedScale = 0.0f;

    BlendMode blend = BlendMode::Alpha;
    uint32_t seed = 1;
};

struct Particle {
    Vector3 position;
    Vector3 velocity;
    float age = 0.0f;
    float lifetime = 1.0f;
    float startSize = 0.1f;
};

class ParticleEffect {
public:
    explicit ParticleEffect(ParticleSettings settings = {});

    const ParticleSettings& Settings() const { return settings_; }
    // Replaces the settings; live particles are kept up to the new maximum.
    void SetSettings(ParticleSettings settings);
    // Emitter pose in the world; new particles start from it.
    void SetPose(Vector3 position, Quaternion rotation);

    // Starts emitting from the beginning of a cycle; bursts at time 0 fire on the next step.
    void Play();
    // Stops emitting; particles already alive finish their lives.
    void Stop();
    // Removes every live particle (emission state unchanged).
    void Clear();
    // Emits count particles right now, whether playing or not.
    void Emit(int count);
    void Simulate(float dt);

    bool IsEmitting() const { return emitting_; }
    // Emitting or still has live particles.
    bool IsAlive() const { return emitting_ || count_ > 0; }
    int ParticleCount() const { return count_; }
    const Particle& ParticleAt(int i) const { return particles_[static_cast<size_t>(i)]; }
    // Colour and size of a live particle at its current age.
    Color ColorOf(const Particle& p) const;
    float SizeOf(const Particle& p) const;

private:
    float Random01();
    float RandomRange(float lo, float hi) { return lo + (hi - lo) * Random01(); }
    Vector3 RandomInUnitSphere();
    void EmitOne();
    void FireBursts(float from, float to);

    ParticleSettings settings_;
    std::vector<Particle> particles_;   // capacity maxParticles, live ones first
    int count_ = 0;
    Vector3 position_;
    Quaternion rotation_;
    bool emitting_ = false;
    float cycleTime_ = 0.0f;
    float emitCarry_ = 0.0f;
    uint32_t rng_ = 1;
};

}  // namespace rollway::render
