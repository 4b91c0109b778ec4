/*
 * Deactivates its object once the particle system is dead or missing.
 */
#include "game/towers/EffectLifetime.h"

namespace rollway {

void EffectLifetime::Update() {
    const ParticleSystem* ps = _ps.Get();
    if (!ps || !ps->IsAlive()) Object().SetActive(false);
}

}  // namespace rollway
