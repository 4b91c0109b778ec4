#pragma once
// A stone, shell, arrow or ball fired by a tower; taken from a projectile pool per shot.
// Every kind is placed and launched the same way and deals damage the same way: each
// unit it hurts charges the skill of the tower that fired it (skill projectiles have no
// tower and charge nothing). The kinds decide what a hit is, what it shows and when the
// projectile goes back to its pool.
#include "game/towers/Tower.h"
#include "game/units/Unit.h"
#include "platform/Physics.h"
#include "platform/Ref.h"
#include "platform/Scene.h"

namespace rollway {

class TowerProjectile : public Component {
    ROLLWAY_COMPONENT(TowerProjectile)
    template <class V> void Reflect(V& v) {
        v("_rigidbody", _rigidbody);
        v("_collidableLayers", _collidableLayers);
    }

    // The kind's operations, in this order.
    // force is a velocity: the body at rest leaves with exactly it. A spin of up to
    // randomTorqueForce about each axis is added when it is above 0.
    virtual void Launch(const Vector3& force, float randomTorqueForce);
    // Places the projectile at the launch point and puts it in play for owner (or none).
    virtual void Spawn(Tower* owner, const Vector3& launchPosition, const Quaternion& launchRotation, int damage);
    // The kind's own set-up, once per projectile object, at its first spawn.
    virtual void Initialize() {}
    // A collision with a body on one of the collidable layers.
    virtual void CollisionLogic(const Collision& collision) { (void)collision; }
    virtual void CollisionEffect(const ContactPoint& contactPoint) { (void)contactPoint; }
    // Takes the projectile out of play, which hands it back to its pool.
    virtual void Disable() { Object().SetActive(false); }
    virtual void DealDamage(Unit* enemy);

    void OnCollisionEnter(const Collision& collision) override;

    Tower* CurrentOwner() const { return _currentOwner.Get(); }
    int CurrentDamage() const { return _damage; }
    bool Initialized() const { return _initialized; }

    Ref<Rigidbody> _rigidbody;
    int _collidableLayers = 0;

protected:
    Ref<Tower> _currentOwner;
    int _damage = 0;
    bool _initialized = false;
};

}  // namespace rollway
