/*
 * Carries out a blast in a buffer lent by the caller and shows an effect the caller has already
 * fetched, keeping no state between calls.
 */
#include "game/towers/ProjectileExplosion.h"

namespace rollway {

int ExplodeAround(TowerProjectile& projectile, const Vector3& center, float radius, int layerMask,
                  Collider** buffer, int capacity) {
    const int found = Physics::OverlapSphereNonAlloc(center, radius, buffer, capacity, layerMask);
    int hurt = 0;
    for (int i = 0; i < found; ++i) {
        Collider* body = buffer[i];
        Unit* unit = body ? body->Object().GetComponent<Unit>() : nullptr;
        if (!unit) continue;
        projectile.DealDamage(unit);
        ++hurt;
    }
    return hurt;
}

void ShowHitEffect(EffectController* effect, const Vector3& point, const Vector3& forward) {
    if (!effect) return;
    Transform& t = effect->GetTransform();
    t.SetPosition(point);
    if (forward != Vector3::Zero()) t.SetForward(forward);
    // Activation comes last, so the particles start at the impact and not where the effect stood
    // before.
    effect->Object().SetActive(true);
}

}  // namespace rollway
