#pragma once
// The on-screen marker of one enemy entrance: an arrow when the dice are thrown, and the
// number of units still to come, counting down through the wave. It folds away for good
// once its entrance has nothing (more) to send.
#include "game/ui/presentation/ScaleController.h"
#include "platform/Event.h"
#include "platform/Ref.h"
#include "platform/Scene.h"
#include "platform/UI.h"

namespace rollway {

class SpawnerIndicator : public Component {
    ROLLWAY_COMPONENT(SpawnerIndicator)
    template <class V> void Reflect(V& v) {
        v("_counter", _counter);
        v("_arrow", _arrow);
        v("_arrowAppearDelay", _arrowAppearDelay);
        v("_exclPoint", _exclPoint);
        v("_counterBG", _counterBG);
    }

    void InitValue(int value);
    void UpdateValue(int value);
    bool Inactive() const { return _spawnerInnactive; }

    void Start() override;
    void OnDestroy() override;

    Ref<Text> _counter;
    Ref<ScaleController> _arrow;
    float _arrowAppearDelay = 0.5f;
    Ref<ScaleController> _exclPoint;
    Ref<ScaleController> _counterBG;
    bool _spawnerInnactive = false;

private:
    void OnTowersRollingStarted();
    void OnStartSpawnEnemies();

    ScopedConnection _towersRollingStarted;
    ScopedConnection _startSpawnEnemies;
};

}  // namespace rollway
