/*
 * Each handler forwards one animation event to the matching ballista method, and does nothing when
 * the reference resolves to no ballista.
 */
#include "game/towers/ArrowAnimatorEventLauncher.h"

#include "game/towers/Ballista.h"

namespace rollway {

void ArrowAnimatorEventLauncher::LaunchArrows() {
    if (Ballista* ballista = _entity.Get()) ballista->LauchArrows();
}

void ArrowAnimatorEventLauncher::MarkAsLoaded() {
    if (Ballista* ballista = _entity.Get()) ballista->MarkAsLoaded();
}

void ArrowAnimatorEventLauncher::EnableModelArrows() {
    if (Ballista* ballista = _entity.Get()) ballista->AppearModelArrows();
}

}  // namespace rollway
