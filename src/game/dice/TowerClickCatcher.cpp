/*
 * Reads the first touch once per frame and routes it by level stage: to the tower menu before the
 * wave, to the tower's skill during it. Both paths find the tower through TowerUnder, a ray cast
 * from the main camera. _lastSelectedTower remembers whose menu was opened, which lets a second
 * tap close it, while the static Pressed tells path drawing that a finger went down on a tower.
 */
#include "game/dice/TowerClickCatcher.h"

#include "game/core/GameStatesManager.h"
#include "game/core/TimescaleManager.h"
#include "game/core/TouchUtility.h"
#include "game/dice/TowerSelector.h"
#include "game/services/HapticManager.h"
#include "platform/Physics.h"

namespace rollway {

// No level starts with a tower held from the one before.
TowerClickCatcher::TowerClickCatcher() { Pressed = false; }

// The selector is looked for while the level loads: by the first frame the unit pools
// have filled the scene with copies that a search would walk through.
void TowerClickCatcher::Awake() { _towerSelector = FindObjectOfType<TowerSelector>(true); }

void TowerClickCatcher::Start() {
    if (!_towerSelector) _towerSelector = FindObjectOfType<TowerSelector>(true);
    _mainCamera = Camera::Main();
}

void TowerClickCatcher::LateUpdate() {
    if (TouchUtility::TouchCount() == 0) return;
    const Touch touch = TouchUtility::GetTouch(0);
    const GameStatesManager* hub = GameStatesManager::Instance.Get();
    if (!hub) return;
    const LevelStages stage = hub->Stage();
    if (stage == LevelStages::TowersSpawned || stage == LevelStages::DrawingPath) {
        if (!TouchUtility::IsPointerOverUI(touch)) SelectTowerSwitcher(touch);
    } else if (stage == LevelStages::Defense) {
        SelectTowerSkill(touch);
    }
}

// The camera is looked up again if the stored reference is empty. No camera, or no hit within
// kRayLength on the click layer, gives null; the collider may sit on a child, hence the search
// through its parents.
Tower* TowerClickCatcher::TowerUnder(const Touch& touch) {
    if (!_mainCamera) _mainCamera = Camera::Main();
    const Camera* camera = _mainCamera.Get();
    if (!camera) return nullptr;
    RaycastHit hit;
    if (!Physics::Raycast(camera->ScreenPointToRay(touch.position), hit, kRayLength, _towerClickLayer)) return nullptr;
    return hit.collider ? hit.collider->GetComponentInParent<Tower>() : nullptr;
}

void TowerClickCatcher::SelectTowerSwitcher(const Touch& touch) {
    const TimescaleManager* timescale = TimescaleManager::Instance.Get();
    const bool paused = timescale && timescale->Paused();
    // A pause blocks new presses only; a touch that ends while paused still clears Pressed.
    if (touch.phase == TouchPhase::Began && !paused) {
        TowerSelector* selector = _towerSelector.Get();
        if (Tower* tower = TowerUnder(touch)) {
            // Set before the selector is checked, so path drawing is held off even when there is
            // no menu to open.
            Pressed = true;
            if (!selector) return;
            // Tapping A then B hides A's menu with true and shows B's; tapping B again hides it
            // with false and forgets the tower.
            if (tower != _lastSelectedTower.Get()) {
                if (TowerSelector::IsEnabled) selector->HideElements(true);
                selector->ShowElements(tower->Index(), tower);
                _lastSelectedTower = tower;
                if (HapticManager* haptics = HapticManager::Instance.Get()) haptics->Play(VibroImpact::TowerSelector);
            } else {
                selector->HideElements(false);
                _lastSelectedTower = nullptr;
            }
        } else if (TowerSelector::IsEnabled) {
            if (selector) selector->HideElements(false);
            _lastSelectedTower = nullptr;
        }
    } else if (touch.phase == TouchPhase::Ended) {
        Pressed = false;
    }
}

void TowerClickCatcher::SelectTowerSkill(const Touch& touch) {
    if (Tower* tower = TowerUnder(touch)) tower->EnableSkill();
}

}  // namespace rollway
