#pragma once
// The tower selector menu: a small overlay next to a tapped tower with one entry per tower
// kind, in which the player picks another kind for that tower. While it is open, touches
// belong to it and path drawing carves nothing.
#include <vector>

#include "game/dice/TowerData.h"
#include "game/dice/TowerSelectorElement.h"
#include "game/towers/Tower.h"
#include "platform/Event.h"
#include "platform/Ref.h"
#include "platform/Rendering.h"
#include "platform/Scene.h"
#include "platform/UI.h"

namespace rollway {

class TowersSpawner;

class TowerSelector : public Component {
    ROLLWAY_COMPONENT(TowerSelector)
    // Whether the menu is open. Reset when a selector is created, so a menu left open when
    // a level ended does not block drawing in the next one.
    static inline bool IsEnabled = false;

    template <class V> void Reflect(V& v) { v("_elements", _elements); }

    TowerSelector();
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Unlocks the entries whose kinds the level allows.
    void Initialize(int levelNumber);
    // Opens the menu next to the tower, its current kind marked.
    void ShowElements(int selectedTowerIndex, Tower* clickedTower);
    void HideElements(bool instantly);
    // Replaces the tapped tower by the chosen kind and closes the menu.
    void ApplySelectedTower(int towerIndex, const TowerData& selectedTower);

    // The tower the menu was opened for; none once it is destroyed.
    Tower* ClickedTower() const { return _clickedTower.Get(); }
    const std::vector<Ref<TowerSelectorElement>>& Elements() const { return _elements; }

    std::vector<Ref<TowerSelectorElement>> _elements;

private:
    void OnTowersReroll();

    Ref<TowersSpawner> _towerSpawner;
    Ref<Tower> _clickedTower;
    Ref<Camera> _mainCamera;
    Ref<RectTransform> _rectTransform;
    Ref<RectTransform> _parentRT;
    float _halfWidth = 0.0f;
    float _halfHeight = 0.0f;
    ScopedConnection _rerollConnection;
};

}  // namespace rollway
