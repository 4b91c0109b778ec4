/*
 * Listens from start for victory and defeat, and either one disables every listed appearer that
 * still exists. If no states manager exists at start, neither event is heard.
 */
#include "game/ui/presentation/HideAtLevelEnd.h"

#include "game/core/GameStatesManager.h"

namespace rollway {

void HideAtLevelEnd::Start() {
    if (GameStatesManager* hub = GameStatesManager::Instance.Get()) {
        _victory = hub->Victory.Subscribe([this] { HideAll(); });
        _defeat = hub->Defeat.Subscribe([this] { HideAll(); });
    }
}

void HideAtLevelEnd::OnDestroy() {
    _victory.Disconnect();
    _defeat.Disconnect();
}

void HideAtLevelEnd::HideAll() {
    for (const Ref<AppearController>& a : _appearers)
        if (AppearController* appearer = a.Get()) appearer->Disable();
}

}  // namespace rollway
