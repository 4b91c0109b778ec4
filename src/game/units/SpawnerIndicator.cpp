/*
 * Drives one marker from two sources: the game's state events bring its parts in, and UpdateValue
 * sets the count. The _spawnerInnactive flag joins them: once set it is not cleared here, and
 * later events and counts are ignored.
 */
#include "game/units/SpawnerIndicator.h"

#include <string>

#include "game/core/GameStatesManager.h"

namespace rollway {

void SpawnerIndicator::Start() {
    if (GameStatesManager* hub = GameStatesManager::Instance.Get()) {
        _towersRollingStarted = hub->TowersRollingStarted.Subscribe([this] { OnTowersRollingStarted(); });
        _startSpawnEnemies = hub->StartSpawnEnemies.Subscribe([this] { OnStartSpawnEnemies(); });
    }
}

void SpawnerIndicator::OnDestroy() {
    // The handlers capture this object, so they must be cut off before it is gone.
    _towersRollingStarted.Disconnect();
    _startSpawnEnemies.Disconnect();
}

void SpawnerIndicator::InitValue(int value) {
    // An entrance that starts empty is only flagged; nothing has been shown yet that would need
    // folding away.
    if (value > 0) UpdateValue(value);
    else _spawnerInnactive = true;
}

void SpawnerIndicator::UpdateValue(int value) {
    if (_spawnerInnactive) return;
    if (value <= 0) {
        // Set before the parts fold away, so a late event cannot bring them back. The counter
        // below still gets its last value.
        _spawnerInnactive = true;
        if (ScaleController* arrow = _arrow.Get()) arrow->Disable(0.0f);
        if (ScaleController* background = _counterBG.Get()) background->Disable(0.0f);
    }
    if (Text* counter = _counter.Get()) counter->SetText(std::to_string(value));
}

void SpawnerIndicator::OnTowersRollingStarted() {
    if (_spawnerInnactive) return;
    if (ScaleController* arrow = _arrow.Get()) arrow->Enable(_arrowAppearDelay);
}

void SpawnerIndicator::OnStartSpawnEnemies() {
    if (_spawnerInnactive) return;
    if (ScaleController* background = _counterBG.Get()) background->Enable(0.0f);
    // The exclamation mark gives way to the counter's background once units start coming.
    if (ScaleController* exclamation = _exclPoint.Get()) exclamation->Disable(0.0f);
}

}  // namespace rollway
