/*
 * Adds to a launched stone its own constant pull, and on the first collision shows the hit, hurts
 * the units around and switches the stone off.
 */
#include "game/towers/CatapultProjectile.h"

#include "game/core/PoolManager.h"
#include "game/towers/ProjectileExplosion.h"

namespace rollway {

void CatapultProjectile::Launch(const Vector3& force, float randomTorqueForce) {
    TowerProjectile::Launch(force, randomTorqueForce);
    // The catapult counts this same acceleration in when it works out the launch velocity; a
    // different value here would make stones land off target.
    if (Rigidbody* body = _rigidbody.Get()) body->SetConstantAcceleration(AdditionalGravity());
}

void CatapultProjectile::CollisionLogic(const Collision& collision) {
    if (collision.contactCount > 0) CollisionEffect(collision.contacts[0]);
    // The blast is centred on the stone's own position, not on the contact point.
    Explode();
    Disable();
}

void CatapultProjectile::CollisionEffect(const ContactPoint& contactPoint) {
    PoolManager* pools = PoolManager::Instance.Get();
    if (!pools) return;
    ShowHitEffect(pools->GetCatapultProjectileHitEffect(), contactPoint.point, contactPoint.normal);
}

void CatapultProjectile::Explode() {
    ExplodeAround(*this, GetTransform().Position(), _explosionRadius, _explosionTargetsLayer, _hittedEnemies,
                  kMaxExplosionTargets);
}

void CatapultProjectile::Disable() {
    Object().SetActive(false);
    if (Rigidbody* body = _rigidbody.Get()) body->SetKinematic(true);
}

}  // namespace rollway
