/*
 * Game events drive the restoring. Start subscribes to the hub, snapshots the ground and builds a
 * hidden copy of it; after that, an event either retakes the tower snapshot or starts the rising
 * coroutine on one of the two snapshots. The coroutine loads the chosen snapshot into the copy,
 * lifts the copy over several frames, then writes the same snapshot into the real terrain. Start
 * has to run while the ground is still uncarved, because what it reads becomes the default state.
 */
#include "game/terrain/TerrainRestorer.h"

#include <algorithm>

#include "game/core/GameStatesManager.h"
#include "game/terrain/ClipCostHandler.h"
#include "game/terrain/DestructibleTerrain.h"
#include "platform/Log.h"
#include "platform/Time.h"

namespace rollway {

TerrainRestorer::TerrainRestorer() {
    // The coroutine receives a pointer to a member vector, not a copy. It reads the snapshot when
    // the rise begins and again when it ends, so the vector must stay alive and unchanged in
    // between.
    _rising.emplace(this, [this](const std::vector<DestructibleBlockData>* data) {
        return RestorationTerrainRising(data);
    });
}

void TerrainRestorer::Start() {
    if (GameStatesManager* hub = GameStatesManager::Instance.Get()) {
        _onPathDrawingFailed = hub->PathDrawingFailed.Subscribe([this] { OnPathDrawingFailed(); });
        _onTowersReroll = hub->TowersReroll.Subscribe([this] { OnTowersReroll(); });
        _onManuallyTerrainRestore = hub->ManuallyTerrainRestore.Subscribe([this] { OnManuallyTerrainRestore(); });
        _onTowersSpawned = hub->TowersSpawned.Subscribe([this] { OnTowersSpawned(); });
    }
    DestructibleTerrain* terrain = _terrain.Get();
    if (!terrain) {
        LogError("TerrainRestorer '" + Object().Path() + "': no terrain set; nothing can be restored");
        return;
    }
    // Taken before the parent check, so a missing parent costs the rising picture but not the
    // snapshots.
    SaveTerrain(_defaultTerrainData);
    // Until the dice have landed, the tower-spots snapshot is the untouched ground.
    _rolledTowersTerrainData = _defaultTerrainData;

    SceneObject* parent = _restoreBlocksParent.Get();
    if (!parent) {
        LogError("TerrainRestorer '" + Object().Path() + "': no restoration parent set; restorations do not rise");
        return;
    }
    // One copy block per snapshot entry, in the same order, because the rise pairs them by index.
    _restoreBlocks.clear();
    _restoreBlocks.reserve(_defaultTerrainData.size());
    for (size_t i = 0; i < _defaultTerrainData.size(); ++i)
        _restoreBlocks.emplace_back(terrain->CreateBlock(&parent->GetTransform()));
    parent->SetActive(false);
}

void TerrainRestorer::OnDestroy() {
    _onPathDrawingFailed.Disconnect();
    _onTowersReroll.Disconnect();
    _onManuallyTerrainRestore.Disconnect();
    _onTowersSpawned.Disconnect();
}

// Entries match the terrain's blocks by index. A block that no longer resolves leaves its entry as
// it was, and without a terrain the whole vector stays untouched.
void TerrainRestorer::SaveTerrain(std::vector<DestructibleBlockData>& into) const {
    const DestructibleTerrain* terrain = _terrain.Get();
    if (!terrain) return;
    const auto& blocks = terrain->Blocks();
    into.resize(blocks.size());
    for (size_t i = 0; i < blocks.size(); ++i)
        if (const DestructibleBlock* block = blocks[i].Get()) into[i] = block->GetBlockData();
}

void TerrainRestorer::OnTowersSpawned() { SaveTerrain(_rolledTowersTerrainData); }

// The dice are thrown again on untouched ground; the budget stays as it is.
void TerrainRestorer::OnTowersReroll() { _rising->Start(&_defaultTerrainData); }

void TerrainRestorer::Restore() {
    _rising->Start(&_rolledTowersTerrainData);
    if (ClipCostHandler* budget = _costHandler.Get()) budget->RestorePoints();
}

Routine TerrainRestorer::RestorationTerrainRising(const std::vector<DestructibleBlockData>* blocksData) {
    const Vector3 final{};
    // The rise ends at the local origin. The parent's own x and z are kept for the start, so any
    // sideways offset also shrinks to zero on the way.
    Vector3 start{0.0f, _defaultStartHeight, 0.0f};
    if (SceneObject* parent = _restoreBlocksParent.Get()) {
        const Vector3 local = parent->GetTransform().LocalPosition();
        start = {local.x, _defaultStartHeight, local.z};
        const size_t count = std::min(_restoreBlocks.size(), blocksData->size());
        for (size_t i = 0; i < count; ++i)
            if (DestructibleBlock* block = _restoreBlocks[i].Get()) block->LoadBlockData((*blocksData)[i]);
        parent->GetTransform().SetLocalPosition(start);
        parent->SetActive(true);
    }
    float elapsed = 0.0f;
    // Waiting here keeps the frame that set up the copy out of the elapsed time.
    co_await NextFrame();
    while (true) {
        elapsed += Time::DeltaTime();
        const float t = Progress(elapsed, _restorationDuration);
        const float v = _restorationCurve.Evaluate(t);
        // Looked up again on each pass, since the objects may go away while the coroutine waits.
        ClipCostHandler* budget = _costHandler.Get();
        SceneObject* parent = _restoreBlocksParent.Get();
        if (budget) budget->SetBarValue(v);
        // Only the position is clamped; the bar gets the raw curve value. From a height of -0.7, a
        // value of 0.5 puts the copy at -0.35.
        if (parent) parent->GetTransform().SetLocalPosition(start + (final - start) * Clamp01(v));
        // The copy is hidden and the real blocks are loaded without a wait between them, so the
        // swap falls within one frame. Only a rise that ends in the failed-path stage is reported
        // to the hub.
        if (t >= 1.0f) {
            if (budget) budget->SetBarValue(1.0f);
            if (parent) parent->SetActive(false);
            if (DestructibleTerrain* terrain = _terrain.Get()) terrain->LoadBlocksData(*blocksData);
            GameStatesManager* hub = GameStatesManager::Instance.Get();
            if (hub && hub->Stage() == LevelStages::RestoringFailedPath) hub->CallFailedPathRestored();
            co_return;
        }
        co_await NextFrame();
    }
}

}  // namespace rollway
