#pragma once
// Ties the level's menus to the level's end and to the pause and speed buttons.
#include "game/ui/menus/EndgameMenu.h"
#include "game/ui/menus/MenuController.h"
#include "game/ui/menus/PauseButton.h"
#include "game/ui/menus/SpeedButton.h"
#include "game/ui/menus/TowerUnlockMenu.h"
#include "platform/Event.h"
#include "platform/Ref.h"
#include "platform/Scene.h"

namespace rollway {

class GameStatesManager;

class MenuManager : public Component {
    ROLLWAY_COMPONENT(MenuManager)
    template <class V> void Reflect(V& v) {
        v("_victoryMenu", _victoryMenu);
        v("_defeatMenu", _defeatMenu);
        v("_pauseMenu", _pauseMenu);
        v("_towerUnlockMenu", _towerUnlockMenu);
        v("_pauseButton", _pauseButton);
        v("_speedButton", _speedButton);
    }

    void Start() override;
    void OnDestroy() override;

    void OnVictory();
    void OnDefeat();
    void SetReward(int reward);
    void ShowPauseMenu();
    void Resume();
    void LoadLevel();

    Ref<EndgameMenu> _victoryMenu;
    Ref<EndgameMenu> _defeatMenu;
    Ref<MenuController> _pauseMenu;
    // Part of the victory menu; it shows the unlock progress by itself when it comes in.
    Ref<TowerUnlockMenu> _towerUnlockMenu;
    Ref<PauseButton> _pauseButton;
    Ref<SpeedButton> _speedButton;  // hides during the pause

private:
    Ref<GameStatesManager> _states;
    ScopedConnection _victory;
    ScopedConnection _defeat;
};

}  // namespace rollway
