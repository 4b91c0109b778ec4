#pragma once
// A cannon ball: it ploughs through every unit in its path, hurting each and shoving it
// to its own side of the ball's flight, and bursts on the first solid body it strikes or
// when its lifetime is over.
#include <optional>

#include "game/core/CustomCoroutine.h"
#include "game/towers/TowerProjectile.h"

namespace rollway {

class CannonProjectile : public TowerProjectile {
    ROLLWAY_COMPONENT(CannonProjectile)
    template <class V> void Reflect(V& v) {
        TowerProjectile::Reflect(v);
        v("_pushPower", _pushPower);
        v("_disableDuration", _disableDuration);
    }

    void Initialize() override;
    void Launch(const Vector3& force, float randomTorqueForce) override;
    void CollisionLogic(const Collision& collision) override;
    void CollisionEffect(const ContactPoint& contactPoint) override;
    void Disable() override;

    void OnTriggerEnter(Collider& other) override;
    void OnDisable() override;

    // Horizontal, across the ball's flight, on the side where targetPosition lies; as long
    // as the horizontal part of the flight direction (a unit exactly on the line goes to
    // the first side).
    Vector3 GetRelativePerpendicularDirection(const Vector3& targetPosition) const;

    float _pushPower = 5.0f;
    float _disableDuration = 3.0f;

private:
    Routine Disabling();

    std::optional<CustomCoroutine<>> _disabling;
};

}  // namespace rollway
