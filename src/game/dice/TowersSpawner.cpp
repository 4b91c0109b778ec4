/*
 * Creates, swaps and removes towers, keeping them and their pedestals in two lists that the other
 * methods work from. SpawnTower places a pedestal if asked, reads the standing height from the
 * pedestal list and puts the tower there. SwitchTower removes one tower and reuses SpawnTower
 * without a pedestal, while DeleteTowers empties both lists before a new throw. Start also resets
 * the level's run report entries, and the start of the enemy wave fills in the kinds then
 * standing.
 */
#include "game/dice/TowersSpawner.h"

#include <algorithm>
#include <string>

#include "game/core/GameStatesManager.h"
#include "game/core/PoolManager.h"
#include "game/terrain/Obstacle.h"
#include "game/towers/TowerPictures.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/RunReport.h"

namespace rollway {

void TowersSpawner::Awake() {
    // The towers' range and charge pictures exist before any tower does, so the renderer
    // uploads them as the level loads rather than when the first tower lands.
    TowerPictures::EnsureRegistered();
}

void TowersSpawner::Start() {
    // Looked up once and remembered, because SpawnTower applies this look to each pedestal it
    // makes.
    if (const Obstacle* obstacle = FindObjectOfType<Obstacle>()) {
        _obstacleMaterial = obstacle->Material();
        _hasObstacleMaterial = true;
    }
    RunReport::SetLevelInt("rerolls", 0);
    RunReport::SetLevelEmptyArray("towers");
    RunReport::SetLevelZeros("skills", kTowerKindCount);
    if (GameStatesManager* hub = GameStatesManager::Instance.Get())
        _startSpawnEnemies = hub->StartSpawnEnemies.Subscribe([this] { ReportStandingTowers(); });
}

void TowersSpawner::OnDestroy() { _startSpawnEnemies.Disconnect(); }

// Empties the list before appending, so a repeated event replaces the earlier kinds instead of
// adding to them. Destroyed towers are skipped.
void TowersSpawner::ReportStandingTowers() const {
    RunReport::SetLevelEmptyArray("towers");
    for (const Ref<Tower>& tower : _towers)
        if (const Tower* t = tower.Get()) RunReport::AppendLevelInt("towers", t->Index());
}

// Uses the first pedestal that still exists. With a floor at -0.65 and a top point 1.0 above it,
// towers stand at 0.35. Without a top point the pedestal's own height is used, and with no
// pedestal the floor's.
float TowersSpawner::TowerStandHeight() const {
    // Every pedestal stands on the floor, so the first one's top is the top of all.
    for (const Ref<TowerPedestal>& pedestal : _pedestals) {
        const TowerPedestal* p = pedestal.Get();
        if (!p) continue;
        if (const SceneObject* top = p->TopPoint.Get()) return top->GetTransform().Position().y;
        return p->GetTransform().Position().y;
    }
    return _floorHeight;
}

Tower* TowersSpawner::SpawnTower(const Vector3& spawnPosition, const TowerData& towerData, int towerIndex,
                                 bool spawnPedestal) {
    // Checked before anything is created, so a kind without a template leaves no empty pedestal
    // behind.
    const Tower* towerTemplate = towerData.TowerTemplate.Get();
    if (!towerTemplate) {
        LogError("TowersSpawner '" + Object().Path() + "': the tower kind '" + towerData.Name +
                 "' has no tower template; nothing was built");
        return nullptr;
    }
    if (spawnPedestal) {
        if (const TowerPedestal* pedestalTemplate = _pedestalTemplate.Get()) {
            SceneObject* parentObject = _pedestalsParent.Get();
            Transform* parent = parentObject ? &parentObject->GetTransform() : &GetTransform();
            TowerPedestal& pedestal = Instantiate(*pedestalTemplate, parent);
            pedestal.GetTransform().SetPosition({spawnPosition.x, _floorHeight, spawnPosition.z});
            // Must be listed before TowerStandHeight runs below; otherwise the first tower of a
            // throw would get the floor's height instead of the pedestal's top.
            _pedestals.emplace_back(&pedestal);
            if (_hasObstacleMaterial) pedestal.SetMaterial(_obstacleMaterial);
        } else {
            LogError("TowersSpawner '" + Object().Path() + "': no pedestal template set; the tower stands on the floor");
        }
    }
    Tower& tower = Instantiate(*towerTemplate, &GetTransform());
    const Vector3 standPoint{spawnPosition.x, TowerStandHeight(), spawnPosition.z};
    tower.GetTransform().SetPosition(standPoint);
    tower.SetTowerIndex(towerIndex);
    _towers.emplace_back(&tower);

    if (PoolManager* pools = PoolManager::Instance.Get())
        if (EffectController* effect = pools->GetTowerSpawnEffect()) {
            // Moved before it is activated, so the effect does not start at its previous place.
            effect->GetTransform().SetPosition(standPoint);
            effect->Object().SetActive(true);
        }
    return &tower;
}

// All checks come before the old tower is touched, so a refused switch leaves it standing. Only
// towers in _towers are accepted, which keeps the list in step with the scene.
void TowersSpawner::SwitchTower(Tower* towerToDelete, const TowerData& towerToSpawnData, int newTowerIndex) {
    if (!towerToDelete || towerToDelete->IsDestroyed() || towerToDelete->Object().IsDestroyed()) return;
    const auto it = std::find_if(_towers.begin(), _towers.end(),
                                 [towerToDelete](const Ref<Tower>& t) { return t.Get() == towerToDelete; });
    if (it == _towers.end()) {
        LogError("TowersSpawner '" + Object().Path() + "': tower '" + towerToDelete->Object().Path() +
                 "' was not built here; it is not switched");
        return;
    }
    if (!towerToSpawnData.TowerTemplate) {
        LogError("TowersSpawner '" + Object().Path() + "': the tower kind '" + towerToSpawnData.Name +
                 "' has no tower template; the tower is not switched");
        return;
    }
    // Position and radius are read while the old tower still exists, as the new one needs both
    // after it is destroyed.
    const Vector3 position = towerToDelete->GetTransform().Position();
    const float oldRadius = towerToDelete->AttackRadius();
    // Erased before SpawnTower appends to the same vector, which could invalidate the iterator.
    _towers.erase(it);
    Destroy(towerToDelete->Object());
    // No new pedestal is asked for, because the old one stays in _pedestals and still gives the
    // height.
    if (Tower* tower = SpawnTower(position, towerToSpawnData, newTowerIndex, false))
        tower->InitSwappedAttackRadius(oldRadius);
}

void TowersSpawner::DeleteTowers() {
    for (const Ref<Tower>& tower : _towers)
        if (Tower* t = tower.Get()) Destroy(t->Object());
    for (const Ref<TowerPedestal>& pedestal : _pedestals)
        if (TowerPedestal* p = pedestal.Get()) Destroy(p->Object());
    // Both lists are emptied in the same call, so the next SpawnTower measures its height from a
    // new pedestal and not from one just destroyed.
    _towers.clear();
    _pedestals.clear();
}

Vector3 TowersSpawner::GetRandomSpawnedTowerPosition() const {
    if (_towers.empty()) return GetTransform().Position();
    // The result indexes _towers directly, so with three towers it has to be 0, 1 or 2. A drawn
    // tower that no longer exists gives the spawner's own position.
    const int index = Random::Range(0, static_cast<int>(_towers.size()));
    const Tower* tower = _towers[static_cast<size_t>(index)].Get();
    return tower ? tower->GetTransform().Position() : GetTransform().Position();
}

}  // namespace rollway
