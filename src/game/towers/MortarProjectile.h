#pragma once
// A mortar shell: a plain ballistic flight that bursts where it lands, hurting every unit
// within its wide blast.
#include "game/towers/TowerProjectile.h"

namespace rollway {

class MortarProjectile : public TowerProjectile {
    ROLLWAY_COMPONENT(MortarProjectile)
    template <class V> void Reflect(V& v) {
        TowerProjectile::Reflect(v);
        v("_explosionTargetsLayer", _explosionTargetsLayer);
        v("_explosionRadius", _explosionRadius);
    }
    static constexpr int kMaxExplosionTargets = 10;

    void CollisionLogic(const Collision& collision) override;
    void CollisionEffect(const ContactPoint& contactPoint) override;
    void Disable() override;
    // Hurts the units overlapping the blast (at most kMaxExplosionTargets bodies).
    void Explode();

    int _explosionTargetsLayer = 0;
    float _explosionRadius = 2.0f;

private:
    Collider* _hittedEnemies[kMaxExplosionTargets] = {};
};

}  // namespace rollway
