#pragma once
// The wave's speed button: each press moves to the next of normal, double and triple
// speed and back to normal. It shows only while the wave runs and the game is not paused;
// the choice is kept in the preferences, so the next wave starts at it. The level's end
// drops back to normal speed for the menus, without forgetting the choice.
#include <string>

#include "game/ui/presentation/AppearController.h"
#include "platform/Event.h"
#include "platform/Ref.h"
#include "platform/Scene.h"
#include "platform/UI.h"

namespace rollway {

class SpeedButton : public Component {
    ROLLWAY_COMPONENT(SpeedButton)
    template <class V> void Reflect(V& v) {
        v("_appearer", _appearer);
        v("_label", _label);
        v("_icon", _icon);
        v("_fastestStep", _fastestStep);
    }

    static constexpr const char* PREFS_KEY_NAME = "GameSpeed";  // 1 normal, 2 double, 3 triple

    void Start() override;
    void OnDestroy() override;

    // Bound to the button's click.
    void NextSpeed();
    // Called by the menus as the pause menu comes and goes.
    void OnPause();
    void OnUnpause();
    void OnStartSpawnEnemies();
    void OnLevelEnd();

    // The speed step in force: 1 normal, 2 double, 3 triple.
    int Step() const { return _step; }
    // The stored choice, within 1.._fastestStep (1 when none is stored).
    int StoredStep() const;

    Ref<AppearController> _appearer;  // the button itself
    Ref<Text> _label;                 // "x1", "x2", "x3"
    Ref<Image> _icon;                 // one chevron per step
    int _fastestStep = 3;

private:
    void Apply(int step);
    void Show(bool show);

    int _step = 1;
    bool _waveRunning = false;
    ScopedConnection _startSpawn;
    ScopedConnection _victory;
    ScopedConnection _defeat;
};

}  // namespace rollway
