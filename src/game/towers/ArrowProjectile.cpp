/*
 * Runs a pooled arrow from launch to return. Launch starts a timed fade that runs independently of
 * any hit, while the trigger and collision handlers set flags that end the arrow's power to hurt
 * and its flight. OnDisable clears the flags and puts the colours back, so the next launch starts
 * fresh.
 */
#include "game/towers/ArrowProjectile.h"

#include "game/units/UnitProjectileCatcher.h"
#include "platform/Time.h"

namespace rollway {

void ArrowProjectile::Initialize() {
    _disabling.emplace(this, [this]() { return Disabling(); });
    MeshRenderer* picture = _renderer.Get();
    if (!picture) return;
    _defaultColor = picture->_color;
    // _parts and _partColors are filled together and share an index, which SetAlpha and OnDisable
    // rely on.
    for (MeshRenderer* part : picture->GetComponentsInChildren<MeshRenderer>(true)) {
        _parts.push_back(part);
        _partColors.push_back(part->_color);
    }
}

void ArrowProjectile::Launch(const Vector3& force, float randomTorqueForce) {
    TowerProjectile::Launch(force, randomTorqueForce);
    if (_disabling) _disabling->Start();
}

void ArrowProjectile::OnTriggerEnter(Collider& other) {
    // An arrow that is already stuck hurts nobody who walks into it.
    if (_hitEnemy || _hitObstacle) return;
    // Whatever it first meets uses up its one hit; only a unit's catcher is hurt by it.
    _hitEnemy = true;
    if (const auto* catcher = other.Object().GetComponent<UnitProjectileCatcher>()) DealDamage(catcher->Entity());
}

void ArrowProjectile::CollisionLogic(const Collision& collision) {
    (void)collision;
    if (_hitObstacle) return;
    _hitObstacle = true;
    if (Rigidbody* body = _rigidbody.Get()) body->SetKinematic(true);  // stuck where it struck
}

void ArrowProjectile::Update() {
    if (_hitObstacle) return;
    Rigidbody* body = _rigidbody.Get();
    if (!body || body->IsKinematic()) return;
    const Vector3 v = body->Velocity();
    // Below a speed of 0.1 the direction means little, so the last rotation is kept.
    if (v.SqrMagnitude() > 0.01f) GetTransform().SetRotation(Quaternion::LookRotation(v));
}

Routine ArrowProjectile::Disabling() {
    co_await WaitSeconds(_disableDelay);
    const MeshRenderer* picture = _renderer.Get();
    const float startAlpha = picture ? picture->_color.a : 1.0f;
    float elapsed = 0.0f;
    while (true) {
        elapsed += Time::DeltaTime();
        const float t = Progress(elapsed, _disableDuration);
        SetAlpha(Lerp(startAlpha, 0.0f, _disableCurve.Evaluate(t)));
        // The wait comes before the end test, so the last alpha is held for a frame before the
        // arrow is disabled.
        co_await NextFrame();
        if (t >= 1.0f) break;
    }
    Disable();
}

void ArrowProjectile::SetAlpha(float alpha) {
    for (size_t i = 0; i < _parts.size(); ++i)
        if (MeshRenderer* part = _parts[i].Get()) {
            Color c = _partColors[i];
            // Keeps each part's transparency in proportion to the picture's. With a picture alpha
            // of 0.8 and a part at 0.4, fading to 0.4 gives the part 0.2. A picture alpha of zero
            // would divide by zero, so the factor is then 1.
            c.a = alpha * (_defaultColor.a > 0.0f ? _partColors[i].a / _defaultColor.a : 1.0f);
            part->_color = c;
        }
}

void ArrowProjectile::OnDisable() {
    _hitEnemy = false;
    _hitObstacle = false;
    if (_disabling) _disabling->Stop();
    if (Rigidbody* body = _rigidbody.Get()) body->SetKinematic(true);
    for (size_t i = 0; i < _parts.size(); ++i)
        if (MeshRenderer* part = _parts[i].Get()) part->_color = _partColors[i];
}

}  // namespace rollway
