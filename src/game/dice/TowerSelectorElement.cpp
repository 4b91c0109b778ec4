#include "game/dice/TowerSelectorElement.h"

#include <string>

#include "game/dice/TowerSelector.h"
#include "platform/Log.h"

namespace rollway {

const TowerData* TowerSelectorElement::SelectedTower() const {
    return _towersPreset ? _towersPreset->At(_towerIndex) : nullptr;
}

TowerSelector* TowerSelectorElement::Selector() {
    if (!_towerSelector) _towerSelector = GetComponentInParent<TowerSelector>();
    return _towerSelector.Get();
}

void TowerSelectorElement::Initialize(int levelNumber) {
    if (UIElement* element = _UIElement.Get()) element->Initialize();
    if (GraphicAlphaController* lock = _lockAlphaController.Get()) lock->Initialize();
    const TowerData* kind = SelectedTower();
    if (!kind) {
        LogError("TowerSelectorElement '" + Object().Path() + "': tower index " + std::to_string(_towerIndex) +
                 " is not in the tower list; the entry stays locked");
        return;
    }
    // What the designer tools keep in step with the kind: the entry's name and icon.
    if (_changeName) Object().SetName(kind->Name + " Element");
    if (Image* icon = _towerIcon.Get(); icon && !kind->SelectIcon.empty()) icon->SetPicture(kind->SelectIcon);
    if (!kind->IsLockedAt(levelNumber)) {
        if (Image* lock = _lockIcon.Get()) lock->Object().SetActive(false);
        _locked = false;
    }
}

void TowerSelectorElement::Show(int selectedTowerIndex) {
    if (UIElement* element = _UIElement.Get()) element->Appear(0.0f);
    UpdateSelectionState(selectedTowerIndex);
    if (_locked)
        if (GraphicAlphaController* lock = _lockAlphaController.Get()) lock->Enable(0.0f);
}

void TowerSelectorElement::Hide(bool instantly) {
    if (UIElement* element = _UIElement.Get()) {
        if (instantly) {
            element->SetManualAppearStep(0.0f);
            element->Object().SetActive(false);
        } else {
            element->Disappear(0.0f);
        }
    }
    if (_locked)
        if (GraphicAlphaController* lock = _lockAlphaController.Get()) lock->Disable(0.0f);
}

void TowerSelectorElement::UpdateSelectionState(int selectedTowerIndex) {
    _isSelected = selectedTowerIndex == _towerIndex;
    if (Image* background = _background.Get()) background->SetPicture(_isSelected ? _selectedSprite : _defaultSprite);
}

void TowerSelectorElement::OnElementSelected() {
    TowerSelector* selector = Selector();
    // Only an open menu for a tower that still stands acts: an entry tapped while the
    // menu fades out after a choice or a reroll would switch a tower that is gone.
    if (!selector || !TowerSelector::IsEnabled || !selector->ClickedTower()) return;
    // A kind the level has not unlocked cannot be built; the menu stays open.
    if (_locked) return;
    if (_isSelected) {
        selector->HideElements(false);
        return;
    }
    if (const TowerData* kind = SelectedTower()) selector->ApplySelectedTower(_towerIndex, *kind);
}

}  // namespace rollway
