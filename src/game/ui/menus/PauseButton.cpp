/*
 * Swaps the pause and haptic buttons and passes pausing on to the timescale manager. The pause
 * button comes in when enemies start to spawn and leaves on victory or defeat, while the haptic
 * button is brought in by a pause and sent away by resuming. The retry button and the shared scene
 * reload are here too.
 */
#include "game/ui/menus/PauseButton.h"

#include "game/core/GameStatesManager.h"
#include "game/core/LevelManager.h"
#include "game/core/TimescaleManager.h"
#include "game/ui/presentation/InterfacePictures.h"
#include "platform/SceneManager.h"

namespace rollway {

void PauseButton::Start() {
    InterfacePictures::EnsureRegistered();  // the button's pause symbol
    if (GameStatesManager* hub = GameStatesManager::Instance.Get()) {
        _startSpawn = hub->StartSpawnEnemies.Subscribe([this] { OnStartSpawnEnemies(); });
        _victory = hub->Victory.Subscribe([this] { OnVictory(); });
        _defeat = hub->Defeat.Subscribe([this] { OnDefeat(); });
    }
}

void PauseButton::OnDestroy() {
    _startSpawn.Disconnect();
    _victory.Disconnect();
    _defeat.Disconnect();
}

// An unassigned appearer is ignored, so callers can pass either button without checking.
void PauseButton::Show(const Ref<AppearController>& appearer, bool show) {
    if (AppearController* controller = appearer.Get()) {
        if (show) controller->Enable(0.0f);
        else controller->Disable(0.0f);
    }
}

void PauseButton::Pause() {
    Show(_pauseButtonAppearer, false);
    Show(_hapticButtonAppearer, true);
    if (TimescaleManager* timescale = TimescaleManager::Instance.Get()) timescale->Pause();
}

void PauseButton::Unpause() {
    Show(_pauseButtonAppearer, true);
    Show(_hapticButtonAppearer, false);
    if (TimescaleManager* timescale = TimescaleManager::Instance.Get()) timescale->Unpause();
}

// Puts both buttons in their unpaused state without touching the time scale.
void PauseButton::OnStartSpawnEnemies() {
    Show(_hapticButtonAppearer, false);
    Show(_pauseButtonAppearer, true);
}

// Only the button goes; the time scale is left as it is.
void PauseButton::OnVictory() { Show(_pauseButtonAppearer, false); }

void PauseButton::OnDefeat() { Show(_pauseButtonAppearer, false); }

void RetryButton::ReloadLevel() { LoadCurrentLevelScene(); }

// Without a level manager, as when a scene is run on its own, the active scene is loaded again by
// its index.
void LoadCurrentLevelScene() {
    if (LevelManager* levels = LevelManager::Instance.Get()) levels->LoadLevel();
    else SceneManager::LoadScene(SceneManager::ActiveSceneIndex());
}

}  // namespace rollway
