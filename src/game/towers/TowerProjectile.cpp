/*
 * Puts a projectile into play, throws it and passes on its hits. Spawn stores the damage and
 * owner, Launch gives the body its velocity, and OnCollisionEnter filters collisions by layer
 * before CollisionLogic. DealDamage uses the values of the latest Spawn.
 */
#include "game/towers/TowerProjectile.h"

#include <string>

#include "platform/Log.h"
#include "platform/Random.h"

namespace rollway {

void TowerProjectile::Spawn(Tower* owner, const Vector3& launchPosition, const Quaternion& launchRotation,
                            int damage) {
    if (!_initialized) {
        _initialized = true;
        Initialize();
    }
    // Damage, owner and pose are set before the object is switched on, so a reused projectile
    // never wakes with the last shot's values.
    _damage = damage;
    _currentOwner = owner;
    GetTransform().SetPositionAndRotation(launchPosition, launchRotation);
    Object().SetActive(true);
}

void TowerProjectile::Launch(const Vector3& force, float randomTorqueForce) {
    Rigidbody* body = _rigidbody.Get();
    if (!body) {
        LogError(std::string(TypeName()) + " on '" + Name() + "' has no _rigidbody");
        return;
    }
    // Forces do not move a kinematic body, so this comes before AddForce.
    body->SetKinematic(false);
    body->AddForce(force, ForceMode::VelocityChange);
    if (randomTorqueForce > 0.0f) {
        const float x = Random::Range(-1.0f, 1.0f);
        const float y = Random::Range(-1.0f, 1.0f);
        const float z = Random::Range(-1.0f, 1.0f);
        body->AddTorque(Vector3{x, y, z} * randomTorqueForce, ForceMode::VelocityChange);
    }
}

void TowerProjectile::DealDamage(Unit* enemy) {
    if (!enemy) return;
    enemy->DealDamage(_damage);
    if (Tower* owner = _currentOwner.Get()) owner->IcreaseSkillProgress(enemy->Type());
}

void TowerProjectile::OnCollisionEnter(const Collision& collision) {
    if (!collision.collider) return;
    const int layer = collision.Object().Layer();
    // The mask holds 32 bits; a layer outside them must not reach the shift.
    if (layer < 0 || layer > 31) return;
    if ((_collidableLayers & (1 << layer)) != 0) CollisionLogic(collision);
}

}  // namespace rollway
