#pragma once
// A catapult stone: it falls faster than gravity alone would make it, and bursts where it
// lands, hurting every unit within its blast.
#include "game/towers/TowerProjectile.h"

namespace rollway {

class CatapultProjectile : public TowerProjectile {
    ROLLWAY_COMPONENT(CatapultProjectile)
    template <class V> void Reflect(V& v) {
        TowerProjectile::Reflect(v);
        v("_explosionTargetsLayer", _explosionTargetsLayer);
        v("_explosionRadius", _explosionRadius);
        v("_additionalGravity", _additionalGravity);
    }
    static constexpr int kMaxExplosionTargets = 10;

    // The extra downward acceleration of the flight, on top of the world's gravity.
    Vector3 AdditionalGravity() const { return {0.0f, _additionalGravity, 0.0f}; }

    void Launch(const Vector3& force, float randomTorqueForce) override;
    void CollisionLogic(const Collision& collision) override;
    void CollisionEffect(const ContactPoint& contactPoint) override;
    void Disable() override;
    // Hurts the units overlapping the blast (at most kMaxExplosionTargets bodies).
    void Explode();

    int _explosionTargetsLayer = 0;
    float _explosionRadius = 0.7f;
    float _additionalGravity = -20.0f;

private:
    Collider* _hittedEnemies[kMaxExplosionTargets] = {};
};

}  // namespace rollway
