/*
 * Runs the menu that opens at a tapped tower: it places itself by projecting the tower's world
 * position into its parent rectangle, and passes showing, hiding and selection on to its entries.
 * An entry's tap comes back through ApplySelectedTower, which has the TowersSpawner swap the
 * remembered tower and then closes the menu. The static IsEnabled flag is the shared open state
 * that the entries check before they act. Start has to run before ShowElements can position the
 * menu, since it finds the parent and its bounds.
 */
#include "game/dice/TowerSelector.h"

#include <cmath>

#include "game/core/GameStatesManager.h"
#include "game/dice/TowerKindPictures.h"
#include "game/dice/TowersSpawner.h"
#include "game/tutorials/TutorialsManager.h"
#include "platform/Rendering.h"

namespace rollway {

// A menu left open when the last level ended must not block drawing in this one.
TowerSelector::TowerSelector() { IsEnabled = false; }

void TowerSelector::Awake() { TowerKindPictures::EnsureRegistered(); }

void TowerSelector::Start() {
    if (GameStatesManager* hub = GameStatesManager::Instance.Get())
        _rerollConnection = hub->TowersReroll.Subscribe([this] { OnTowersReroll(); });
    _towerSpawner = FindObjectOfType<TowersSpawner>();
    _mainCamera = Camera::Main();
    _rectTransform = GetComponent<RectTransform>();
    const Transform* parent = GetTransform().Parent();
    _parentRT = parent ? parent->Object().GetComponent<RectTransform>() : nullptr;
    // Converts two opposite corners to local units and keeps half their distance; corners at x
    // -540 and 540 give a _halfWidth of 540. If a conversion fails, both halves stay 0 and
    // ShowElements clamps the menu to the local origin.
    if (const RectTransform* parentRect = _parentRT.Get()) {
        // The parent's size in its own units, whatever the canvas scale.
        const ScreenRect r = parentRect->ScreenRectangle();
        Vector2 a, b;
        if (RectTransformUtility::ScreenPointToLocalPointInRectangle(*parentRect, {r.x, r.y}, a) &&
            RectTransformUtility::ScreenPointToLocalPointInRectangle(*parentRect, {r.x + r.width, r.y + r.height}, b)) {
            _halfWidth = std::fabs(b.x - a.x) * 0.5f;
            _halfHeight = std::fabs(b.y - a.y) * 0.5f;
        }
    }
}

void TowerSelector::OnDestroy() { _rerollConnection.Disconnect(); }

void TowerSelector::Initialize(int levelNumber) {
    for (const Ref<TowerSelectorElement>& e : _elements)
        if (TowerSelectorElement* element = e.Get()) element->Initialize(levelNumber);
}

void TowerSelector::ShowElements(int selectedTowerIndex, Tower* clickedTower) {
    if (!clickedTower) return;
    if (!_mainCamera) _mainCamera = Camera::Main();
    const Camera* camera = _mainCamera.Get();
    const RectTransform* parentRect = _parentRT.Get();
    RectTransform* rect = _rectTransform.Get();
    if (camera && parentRect && rect) {
        const Vector3 screen = camera->WorldToScreenPoint(clickedTower->GetTransform().Position());
        Vector2 local;
        // Keeps the menu's anchor within the parent: with a _halfWidth of 540, a tower projected
        // to x 700 puts the menu at 540.
        if (RectTransformUtility::ScreenPointToLocalPointInRectangle(*parentRect, {screen.x, screen.y}, local))
            rect->_anchoredPosition = {Clamp(local.x, -_halfWidth, _halfWidth), Clamp(local.y, -_halfHeight, _halfHeight)};
    }
    for (const Ref<TowerSelectorElement>& e : _elements)
        if (TowerSelectorElement* element = e.Get()) element->Show(selectedTowerIndex);
    _clickedTower = clickedTower;
    if (TutorialsManager* tutorials = TutorialsManager::Instance.Get()) tutorials->CompleteTowerSwitchTutorial();
    IsEnabled = true;
}

// The flag drops at once even when the entries are still fading, so taps during the fade are
// ignored. _clickedTower is kept.
void TowerSelector::HideElements(bool instantly) {
    for (const Ref<TowerSelectorElement>& e : _elements)
        if (TowerSelectorElement* element = e.Get()) element->Hide(instantly);
    IsEnabled = false;
}

// Entries are re-marked first so the fading menu already shows the new choice. HideElements comes
// last and runs even if the spawner or the tower is gone.
void TowerSelector::ApplySelectedTower(int towerIndex, const TowerData& selectedTower) {
    for (const Ref<TowerSelectorElement>& e : _elements)
        if (TowerSelectorElement* element = e.Get()) element->UpdateSelectionState(towerIndex);
    if (TowersSpawner* spawner = _towerSpawner.Get())
        if (Tower* tower = _clickedTower.Get()) spawner->SwitchTower(tower, selectedTower, towerIndex);
    HideElements(false);
}

void TowerSelector::OnTowersReroll() {
    if (IsEnabled) HideElements(false);
}

}  // namespace rollway
