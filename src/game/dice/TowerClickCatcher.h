#pragma once
// Turns touches on built towers into actions. While the towers stand and the road is
// being prepared, a tap on a tower opens the tower selector next to it (and a second tap
// on it, or a tap beside every tower, closes it); during the wave a touch on a tower
// fires its skill. Runs after every per-frame update.
#include "game/towers/Tower.h"
#include "platform/Input.h"
#include "platform/Ref.h"
#include "platform/Rendering.h"
#include "platform/Scene.h"

namespace rollway {

class TowerSelector;

class TowerClickCatcher : public Component {
    ROLLWAY_COMPONENT(TowerClickCatcher)
    // From a touch that began on a tower until a touch ends: path drawing carves nothing
    // meanwhile. Reset when a catcher is created, so no level starts with it held.
    static inline bool Pressed = false;
    static constexpr float kRayLength = 100.0f;

    template <class V> void Reflect(V& v) { v("_towerClickLayer", _towerClickLayer); }

    TowerClickCatcher();
    void Awake() override;
    void Start() override;
    void LateUpdate() override;

    // The tower whose menu the catcher opened last, none once it closed it (or the tower is gone).
    Tower* LastSelectedTower() const { return _lastSelectedTower.Get(); }
    // The tower under the touch, or none. Path drawing asks too, so that a touch that
    // lands on a tower never carves, whichever of the two sees the touch first.
    Tower* TowerUnder(const Touch& touch);

    int _towerClickLayer = 0;  // layer mask of the towers' tap targets

private:
    void SelectTowerSwitcher(const Touch& touch);
    void SelectTowerSkill(const Touch& touch);
    Ref<TowerSelector> _towerSelector;
    Ref<Camera> _mainCamera;
    Ref<Tower> _lastSelectedTower;
};

}  // namespace rollway
