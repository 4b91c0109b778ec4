/*
 * Pops one step in through its appear controller, without delay.
 */
#include "game/ui/menus/TowerUnlockProgressElement.h"

namespace rollway {

void TowerUnlockProgressElement::Activate() {
    if (AppearController* appearer = _appearer.Get()) appearer->Enable(0.0f);
}

}  // namespace rollway
