#pragma once
// Undoes carving. Keeps two snapshots of the terrain (untouched, and with the dice's tower
// spots carved) and restores one by raising a copy of it out of the ground over the real
// blocks, which take the snapshot when the copy is put away.
#include <optional>
#include <vector>

#include "game/core/CustomCoroutine.h"
#include "game/terrain/ClipCostHandler.h"
#include "game/terrain/DestructibleBlock.h"
#include "game/terrain/DestructibleBlockData.h"
#include "game/terrain/DestructibleTerrain.h"
#include "platform/AnimationCurve.h"
#include "platform/Event.h"
#include "platform/Ref.h"
#include "platform/Scene.h"

namespace rollway {

class TerrainRestorer : public Component {
    ROLLWAY_COMPONENT(TerrainRestorer)
    template <class V> void Reflect(V& v) {
        v("_terrain", _terrain);
        v("_restoreBlocksParent", _restoreBlocksParent);
        v("_costHandler", _costHandler);
        v("_defaultStartHeight", _defaultStartHeight);
        v("_restorationDuration", _restorationDuration);
        v("_restorationCurve", _restorationCurve);
    }

    TerrainRestorer();

    // Snapshots the untouched terrain and builds the restoration copy of the ground.
    void Start() override;
    void OnDestroy() override;

    // Raises the tower-spots snapshot and refills the budget at once.
    void Restore();
    // A restoration is rising: whatever is carved now would be erased at its end.
    bool IsRestoring() const { return _rising && _rising->IsProcessing(); }

    void OnTowersSpawned();
    void OnTowersReroll();
    void OnPathDrawingFailed() { Restore(); }
    void OnManuallyTerrainRestore() { Restore(); }

    const std::vector<DestructibleBlockData>& DefaultTerrainData() const { return _defaultTerrainData; }
    const std::vector<DestructibleBlockData>& RolledTowersTerrainData() const { return _rolledTowersTerrainData; }
    const std::vector<Ref<DestructibleBlock>>& RestoreBlocks() const { return _restoreBlocks; }

    Ref<DestructibleTerrain> _terrain;
    Ref<SceneObject> _restoreBlocksParent;
    Ref<ClipCostHandler> _costHandler;
    float _defaultStartHeight = -0.7f;
    float _restorationDuration = 0.5f;
    AnimationCurve _restorationCurve = AnimationCurve::EaseInOut01();

private:
    void SaveTerrain(std::vector<DestructibleBlockData>& into) const;
    Routine RestorationTerrainRising(const std::vector<DestructibleBlockData>* blocksData);

    std::vector<DestructibleBlockData> _defaultTerrainData;
    std::vector<DestructibleBlockData> _rolledTowersTerrainData;
    std::vector<Ref<DestructibleBlock>> _restoreBlocks;
    std::optional<CustomCoroutine<const std::vector<DestructibleBlockData>*>> _rising;
    ScopedConnection _onPathDrawingFailed;
    ScopedConnection _onTowersReroll;
    ScopedConnection _onManuallyTerrainRestore;
    ScopedConnection _onTowersSpawned;
};

}  // namespace rollway
