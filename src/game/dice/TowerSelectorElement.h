#pragma once
// One entry of the tower selector: offers one tower kind. It shows the kind's icon on a
// background that marks the tapped tower's current kind, and a padlock while the kind is
// not yet unlocked in this level.
#include <string>

#include "game/dice/TowerData.h"
#include "game/ui/presentation/GraphicAlphaController.h"
#include "game/ui/presentation/UIElement.h"
#include "platform/Ref.h"
#include "platform/Reflect.h"
#include "platform/Scene.h"
#include "platform/UI.h"

namespace rollway {

class TowerSelector;

class TowerSelectorElement : public Component {
    ROLLWAY_COMPONENT(TowerSelectorElement)
    template <class V> void Reflect(V& v) {
        v("_towerIndex", _towerIndex);
        v("_background", _background);
        v("_towerIcon", _towerIcon);
        v("_lockIcon", _lockIcon);
        v("_selectedSprite", _selectedSprite);
        v("_defaultSprite", _defaultSprite);
        v("_UIElement", _UIElement);
        v("_lockAlphaController", _lockAlphaController);
        v("_towersPreset", _towersPreset);
        v("_changeName", _changeName);
    }

    // Unlocks the entry when the level allows its kind.
    void Initialize(int levelNumber);
    void Show(int selectedTowerIndex);
    void Hide(bool instantly);
    void UpdateSelectionState(int selectedTowerIndex);
    // The entry's button (wired in the level data).
    void OnElementSelected();

    Image* TowerIcon() const { return _towerIcon.Get(); }
    int TowerIndex() const { return _towerIndex; }
    bool IsSelected() const { return _isSelected; }
    bool Locked() const { return _locked; }

    int _towerIndex = 0;
    Ref<Image> _background;
    Ref<Image> _towerIcon;
    Ref<Image> _lockIcon;
    std::string _selectedSprite;
    std::string _defaultSprite;
    Ref<UIElement> _UIElement;
    Ref<GraphicAlphaController> _lockAlphaController;
    Asset<TowersDatasPreset> _towersPreset;
    // Designer convenience: choosing the kind names the entry "<kind> Element".
    bool _changeName = true;

private:
    // The tower list's entry for the offered kind, or none when the index is outside it.
    const TowerData* SelectedTower() const;
    // The menu the entry belongs to (its nearest parent selector).
    TowerSelector* Selector();

    Ref<TowerSelector> _towerSelector;
    bool _isSelected = false;
    bool _locked = true;
};

}  // namespace rollway
