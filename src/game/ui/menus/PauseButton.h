#pragma once
// The pause button of the wave. Before the wave its corner holds the haptics switch;
// pausing brings the switch back so it can be changed during the pause.
#include "game/ui/presentation/AppearController.h"
#include "platform/Event.h"
#include "platform/Ref.h"
#include "platform/Scene.h"

namespace rollway {

class PauseButton : public Component {
    ROLLWAY_COMPONENT(PauseButton)
    template <class V> void Reflect(V& v) {
        v("_pauseButtonAppearer", _pauseButtonAppearer);
        v("_hapticButtonAppearer", _hapticButtonAppearer);
    }

    void Start() override;
    void OnDestroy() override;

    void Pause();
    void Unpause();
    void OnStartSpawnEnemies();
    void OnVictory();
    void OnDefeat();

    Ref<AppearController> _pauseButtonAppearer;
    Ref<AppearController> _hapticButtonAppearer;

private:
    static void Show(const Ref<AppearController>& appearer, bool show);

    ScopedConnection _startSpawn;
    ScopedConnection _victory;
    ScopedConnection _defeat;
};

// The defeat menu's retry: plays the same level again.
class RetryButton : public Component {
    ROLLWAY_COMPONENT(RetryButton)
    template <class V> void Reflect(V&) {}

    void ReloadLevel();
};

// The level number in force when there is a level manager; otherwise the active scene
// again.
void LoadCurrentLevelScene();

}  // namespace rollway
