/*
 * Switches its object off on a click, then tells the game states manager that the towers have
 * started rolling.
 */
#include "game/ui/presentation/FirstTapHandler.h"

#include "game/core/GameStatesManager.h"
#include "platform/Log.h"

namespace rollway {

void FirstTapHandler::OnPointerClick(const PointerEventData&) {
    Object().SetActive(false);
    if (GameStatesManager* states = GameStatesManager::Instance.Get()) states->CallTowersRollingStarted();
    else Log("FirstTapHandler: no GameStatesManager to start the level");
}

}  // namespace rollway
