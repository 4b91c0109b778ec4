/*
 * Routes the level's outcome and the pause controls to the menus. Start subscribes to victory and
 * defeat, prepares the three menus and writes the level number into both end menus; the events
 * then only have to enable the right one. Pausing and resuming go through here so that menu, speed
 * button and pause button change together. Menus and buttons left unassigned are skipped.
 */
#include "game/ui/menus/MenuManager.h"

#include <initializer_list>

#include "game/core/GameStatesManager.h"
#include "game/core/LevelManager.h"

namespace rollway {

void MenuManager::Start() {
    _states = GameStatesManager::Instance;
    if (GameStatesManager* states = _states.Get()) {
        _victory = states->Victory.Subscribe([this] { OnVictory(); });
        _defeat = states->Defeat.Subscribe([this] { OnDefeat(); });
    }
    // The casts give the list one element type, as the end menus are of a derived class.
    for (MenuController* menu : {static_cast<MenuController*>(_victoryMenu.Get()),
                                 static_cast<MenuController*>(_defeatMenu.Get()), _pauseMenu.Get()})
        if (menu) menu->Initialize();
    // Taken now: the victory advances the number before its menu comes in, and the menu
    // should name the level that was played.
    if (const LevelManager* levels = LevelManager::Instance.Get()) {
        const int level = levels->CurrentLevel();
        if (EndgameMenu* menu = _victoryMenu.Get()) menu->SetLevelNumber(level);
        if (EndgameMenu* menu = _defeatMenu.Get()) menu->SetLevelNumber(level);
    }
}

void MenuManager::OnDestroy() {
    _victory.Disconnect();
    _defeat.Disconnect();
}

void MenuManager::OnVictory() {
    // The hub advances the level itself, once the reward is saved.
    if (EndgameMenu* menu = _victoryMenu.Get()) menu->EnableMenu();
}

void MenuManager::OnDefeat() {
    if (EndgameMenu* menu = _defeatMenu.Get()) menu->EnableMenu();
}

// Both end menus get the reward, so the caller need not know the outcome. Each starts its delay
// and count at this call.
void MenuManager::SetReward(int reward) {
    if (EndgameMenu* menu = _victoryMenu.Get()) menu->SetReward(reward);
    if (EndgameMenu* menu = _defeatMenu.Get()) menu->SetReward(reward);
}

void MenuManager::ShowPauseMenu() {
    if (MenuController* menu = _pauseMenu.Get()) menu->EnableMenu();
    // The speed button is told before PauseButton pauses the time scale; Resume runs these two in
    // the opposite order, unpausing first.
    if (SpeedButton* speed = _speedButton.Get()) speed->OnPause();
    if (PauseButton* button = _pauseButton.Get()) button->Pause();
}

void MenuManager::Resume() {
    if (MenuController* menu = _pauseMenu.Get()) menu->DisableMenu();
    if (PauseButton* button = _pauseButton.Get()) button->Unpause();
    if (SpeedButton* speed = _speedButton.Get()) speed->OnUnpause();
}

void MenuManager::LoadLevel() { LoadCurrentLevelScene(); }

}  // namespace rollway
