// CPU simulation of the ParticleSystem component: world-space particles emitted in a cone
// around the object's forward, pulled down by gravity, aged in scaled time.
#include <algorithm>
#include <cmath>

#include "platform/Rendering.h"
#include "platform/Time.h"

namespace rollway {

namespace {
// Distinct, repeatable streams per effect in creation order.
uint32_t NextSeed() {
    static uint32_t counter = 0x9E3779B9u;
    counter += 0x6D2B79F5u;
    return counter != 0 ? counter : 1u;
}
}  // namespace

void ParticleSystem::Awake() {
    _rng = NextSeed();
    ReserveBuffer();
}

void ParticleSystem::OnEnable() {
    if (_playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    _particles.clear();
    _aliveCount = 0;
    _playing = false;
    _playTime = 0;
    _emitCarry = 0;
}

void ParticleSystem::ReserveBuffer() {
    int capacity = std::max(0, _maxParticles);
    if (capacity == _capacity) return;
    // Only when the designer value differs from the one reserved (fields set after Awake).
    _capacity = capacity;
    _particles.reserve(static_cast<size_t>(capacity));
    if (_particles.size() > static_cast<size_t>(capacity)) _particles.resize(static_cast<size_t>(capacity));
    _aliveCount = static_cast<int>(_particles.size());
}

void ParticleSystem::Play() {
    // An inactive effect shows nothing; a running one keeps its cycle.
    if (_playing || !IsActiveAndEnabled()) return;
    ReserveBuffer();
    _playing = true;
    _playTime = 0;
    _emitCarry = 0;
    Emit(_burst);
}

void ParticleSystem::Stop() {
    _playing = false;
    _emitCarry = 0;
}

float ParticleSystem::Random01() {
    _rng ^= _rng << 13;
    _rng ^= _rng >> 17;
    _rng ^= _rng << 5;
    return static_cast<float>(_rng >> 8) * (1.0f / 16777215.0f);
}

void ParticleSystem::Emit(int count) {
    int room = _capacity - static_cast<int>(_particles.size());
    count = std::min(count, room);
    if (count <= 0) return;
    const Transform& t = GetTransform();
    const Vector3 origin = t.Position();
    const Quaternion rotation = t.Rotation();
    // Uniform over the spherical cap of half-angle _spread around local +z.
    const float cosSpread = CosDeg(Clamp(_spread, 0.0f, 180.0f));
    const float lifetime = std::max(0.0f, _lifetime);
    for (int i = 0; i < count; ++i) {
        float cosTheta = 1.0f - Random01() * (1.0f - cosSpread);
        float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
        float phi = Random01() * 360.0f;
        Vector3 local{sinTheta * CosDeg(phi), sinTheta * SinDeg(phi), cosTheta};
        Particle p;
        p.position = origin;
        p.velocity = (rotation * local) * _speed;
        p.age = 0;
        p.lifetime = lifetime;
        _particles.push_back(p);
    }
    _aliveCount = static_cast<int>(_particles.size());
}

void ParticleSystem::Update() {
    const float dt = Time::DeltaTime();
    if (!(dt > 0.0f) || !std::isfinite(dt)) return;

    // _gravity is a downward acceleration in world units per second squared.
    const Vector3 pull = Vector3::Down() * (_gravity * dt);
    for (size_t i = 0; i < _particles.size();) {
        Particle& p = _particles[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            p = _particles.back();  // swap-remove keeps the live ones packed
            _particles.pop_back();
            continue;
        }
        p.velocity += pull;
        p.position += p.velocity * dt;
        ++i;
    }
    _aliveCount = static_cast<int>(_particles.size());

    if (!_playing) return;
    const float before = _playTime;
    _playTime += dt;
    float emitting = dt;
    if (!_looping) {
        emitting = std::max(0.0f, std::min(_playTime, _duration) - before);
        if (_playTime >= _duration) _playing = false;
    } else if (_duration > 0.0f && _playTime >= _duration) {
        // A new cycle begins with its burst (one per frame even if the frame spans several).
        _playTime = std::fmod(_playTime, _duration);
        Emit(_burst);
    }
    if (_rate > 0.0f && emitting > 0.0f) {
        _emitCarry += _rate * emitting;
        if (_emitCarry >= static_cast<float>(_capacity)) {
            _emitCarry = 0;
            Emit(_capacity);
        } else if (_emitCarry >= 1.0f) {
            int n = static_cast<int>(_emitCarry);
            _emitCarry -= static_cast<float>(n);
            Emit(n);
        }
    }
}

}  // namespace rollway
