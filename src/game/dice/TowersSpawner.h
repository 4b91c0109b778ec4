#pragma once
// Builds the towers the dice rolled: a pedestal on the floor at the tower spot and the
// rolled tower on top of it, with a short spawn effect. Also replaces one built tower by
// another kind in place, and clears every tower and pedestal for a reroll.
#include <vector>

#include "game/dice/TowerData.h"
#include "game/dice/TowerPedestal.h"
#include "game/terrain/RendererMaterial.h"
#include "game/towers/Tower.h"
#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Scene.h"

namespace rollway {

class TowersSpawner : public Component {
    ROLLWAY_COMPONENT(TowersSpawner)
    template <class V> void Reflect(V& v) {
        v("_pedestalTemplate", _pedestalTemplate);
        v("_pedestalsParent", _pedestalsParent);
        v("_floorHeight", _floorHeight);
    }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Builds one tower of that kind at the spot (x and z of spawnPosition; its height is
    // ignored), on a new pedestal when spawnPedestal is set. Returns the new tower, or null
    // when the kind has no template (logged).
    Tower* SpawnTower(const Vector3& spawnPosition, const TowerData& towerData, int towerIndex, bool spawnPedestal);
    // Replaces a built tower by another kind on the same pedestal; the new tower goes to
    // the end of the tower list and its range display starts from the old tower's radius.
    void SwitchTower(Tower* towerToDelete, const TowerData& towerToSpawnData, int newTowerIndex);
    // Destroys every tower and every pedestal.
    void DeleteTowers();
    // The position of a built tower drawn uniformly; the spawner's own position when none stands.
    Vector3 GetRandomSpawnedTowerPosition() const;

    // The built towers in the order built (a switched tower at the end), and the pedestals.
    const std::vector<Ref<Tower>>& Towers() const { return _towers; }
    const std::vector<Ref<TowerPedestal>>& Pedestals() const { return _pedestals; }
    // The look new pedestals get: the obstacle's, or none when the level has no obstacle.
    bool HasObstacleMaterial() const { return _hasObstacleMaterial; }

    Ref<TowerPedestal> _pedestalTemplate;
    Ref<SceneObject> _pedestalsParent;
    float _floorHeight = -0.65f;

private:
    // The height on which towers stand: the top of the first pedestal, or the floor.
    float TowerStandHeight() const;
    // The kinds standing when the wave starts, for the run report.
    void ReportStandingTowers() const;

    std::vector<Ref<Tower>> _towers;
    std::vector<Ref<TowerPedestal>> _pedestals;
    RendererMaterial _obstacleMaterial;
    bool _hasObstacleMaterial = false;
    ScopedConnection _startSpawnEnemies;
};

}  // namespace rollway
