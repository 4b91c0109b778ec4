/*
 * Carries a cannon ball from launch to switch-off. Units are met as triggers, which hurt and shove
 * them without ending the flight; a solid collision or the timer started by Launch ends it. Both
 * endings go through Disable, and OnDisable then stops the timer and the body.
 */
#include "game/towers/CannonProjectile.h"

#include "game/core/PoolManager.h"
#include "game/towers/ProjectileExplosion.h"
#include "game/units/UnitProjectileCatcher.h"

namespace rollway {

void CannonProjectile::Initialize() { _disabling.emplace(this, [this]() { return Disabling(); }); }

void CannonProjectile::Launch(const Vector3& force, float randomTorqueForce) {
    TowerProjectile::Launch(force, randomTorqueForce);
    if (_disabling) _disabling->Start();
}

Routine CannonProjectile::Disabling() {
    co_await WaitSeconds(_disableDuration);
    Disable();
}

void CannonProjectile::OnTriggerEnter(Collider& other) {
    UnitProjectileCatcher* catcher = other.Object().GetComponent<UnitProjectileCatcher>();
    if (!catcher) return;
    DealDamage(catcher->Entity());
    // A unit the ball has just killed has left the field: there is nobody to shove.
    if (!catcher->Object().ActiveInHierarchy()) return;
    catcher->Push(GetRelativePerpendicularDirection(catcher->GetTransform().Position()) * _pushPower);
}

Vector3 CannonProjectile::GetRelativePerpendicularDirection(const Vector3& targetPosition) const {
    const Vector3 t = (targetPosition - GetTransform().Position()).Normalized();
    const Rigidbody* body = _rigidbody.Get();
    const Vector3 v = (body ? body->Velocity() : GetTransform().Forward()).Normalized();
    const Vector3 c = Vector3::Cross(v, t);
    // The sign of c.y tells the side. For a flight along +z and a unit ahead at +x, c.y is
    // positive and the result is (1, 0, 0); a unit at -x gives (-1, 0, 0).
    return c.y >= 0.0f ? Vector3{v.z, 0.0f, -v.x} : Vector3{-v.z, 0.0f, v.x};
}

void CannonProjectile::CollisionLogic(const Collision& collision) {
    if (collision.contactCount > 0) CollisionEffect(collision.contacts[0]);
    Disable();
}

void CannonProjectile::CollisionEffect(const ContactPoint& contactPoint) {
    PoolManager* pools = PoolManager::Instance.Get();
    if (!pools) return;
    ShowHitEffect(pools->GetCannonProjectileHitEffect(), contactPoint.point, contactPoint.normal);
}

void CannonProjectile::Disable() { Object().SetActive(false); }

void CannonProjectile::OnDisable() {
    // A timer left running would switch the ball off in the middle of its next flight.
    if (_disabling) _disabling->Stop();
    if (Rigidbody* body = _rigidbody.Get()) body->SetKinematic(true);
}

}  // namespace rollway
