#pragma once
// What the lobbed projectiles share when they land: the blast that hurts the units around
// them, and the pooled hit effect shown at the point of impact.
#include "game/towers/EffectControllers.h"
#include "game/towers/TowerProjectile.h"
#include "platform/Physics.h"

namespace rollway {

// Every unit body on the masked layers overlapping the sphere is hurt by the projectile
// (each one charges its tower). At most capacity bodies are considered; bodies without a
// unit are skipped. Returns the number of units hurt.
int ExplodeAround(TowerProjectile& projectile, const Vector3& center, float radius, int layerMask,
                  Collider** buffer, int capacity);

// Puts a pooled hit effect at a point (facing along forward unless it is zero) and
// activates it; its particles start with the activation.
void ShowHitEffect(EffectController* effect, const Vector3& point, const Vector3& forward);

}  // namespace rollway
