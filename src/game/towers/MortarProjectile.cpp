/*
 * Ends a shell's flight on collision: the hit effect is shown, the blast is dealt, and only then
 * is the shell switched off.
 */
#include "game/towers/MortarProjectile.h"

#include "game/core/PoolManager.h"
#include "game/towers/ProjectileExplosion.h"

namespace rollway {

void MortarProjectile::CollisionLogic(const Collision& collision) {
    if (collision.contactCount > 0) CollisionEffect(collision.contacts[0]);
    Explode();
    Disable();
}

void MortarProjectile::CollisionEffect(const ContactPoint& contactPoint) {
    PoolManager* pools = PoolManager::Instance.Get();
    if (!pools) return;
    ShowHitEffect(pools->GetMortarProjectileHitEffect(), contactPoint.point, Vector3::Zero());
}

void MortarProjectile::Explode() {
    // The blast is centred on the shell, not on the contact point, so it also works for a
    // collision that reports no contacts.
    ExplodeAround(*this, GetTransform().Position(), _explosionRadius, _explosionTargetsLayer, _hittedEnemies,
                  kMaxExplosionTargets);
}

void MortarProjectile::Disable() {
    Object().SetActive(false);
    if (Rigidbody* body = _rigidbody.Get()) body->SetKinematic(true);
}

}  // namespace rollway
