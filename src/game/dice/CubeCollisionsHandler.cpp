/*
 * Acts on the first contact only; later ones return early until Restore clears the flag.
 */
#include "game/dice/CubeCollisionsHandler.h"

#include "game/dice/CubeThrower.h"

namespace rollway {

void CubeCollisionsHandler::OnCollisionEnter(const Collision&) {
    if (_collided) return;
    if (CubeThrower* thrower = GetComponentInParent<CubeThrower>()) thrower->StartRolling();
    _collided = true;
}

}  // namespace rollway
