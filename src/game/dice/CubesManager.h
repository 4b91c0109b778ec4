#pragma once
// Runs the tower dice of one level. At level start it decides how many dice the level
// throws and makes a thrower and a tower spot for each. On the first tap, and on every
// reroll, it scatters the spots at random over the terrain (kept apart, and never so that
// the pedestals close every road from an entrance to the destination), gives each die a
// landing point near its spot, predicts and throws all dice, and builds each die's tower
// as it comes to rest. When the last die has reported, the level moves on to the placed
// towers.
#include <optional>
#include <span>
#include <vector>

#include "game/core/CustomCoroutine.h"
#include "game/dice/CubeThrowSimulator.h"
#include "game/dice/CubeThrower.h"
#include "game/dice/CubesCountPreset.h"
#include "game/dice/RollMargins.h"
#include "game/dice/SpotRoadGrid.h"
#include "game/dice/TowerData.h"
#include "game/dice/TowerSelector.h"
#include "game/dice/TowerSpawnPoint.h"
#include "game/dice/TowersSpawner.h"
#include "game/terrain/DestructibleTerrain.h"
#include "game/terrain/TerrainBounds.h"
#include "platform/Event.h"
#include "platform/Ref.h"
#include "platform/Reflect.h"
#include "platform/Scene.h"

namespace rollway {

class CubesManager : public Component {
    ROLLWAY_COMPONENT(CubesManager)
    template <class V> void Reflect(V& v) {
        v("_testLevelNumber", _testLevelNumber);
        v("_cubesCountPreset", _cubesCountPreset);
        v("_cubesSpawnCount", _cubesSpawnCount);
        v("_usePresetCount", _usePresetCount);
        v("_exclusiveRollRange", _exclusiveRollRange);
        v("_terrain", _terrain);
        v("_throwSimulator", _throwSimulator);
        v("_towersSpawner", _towersSpawner);
        v("_topMargin", _topMargin);
        v("_botMargin", _botMargin);
        v("_rightMargin", _rightMargin);
        v("_leftMargin", _leftMargin);
        v("_cubeThrowersOriginPoint", _cubeThrowersOriginPoint);
        v("_towerSpawnPointsParent", _towerSpawnPointsParent);
        v("_cubeThrowerTemplate", _cubeThrowerTemplate);
        v("_towerSpawnPointTemplate", _towerSpawnPointTemplate);
        v("_spotKeepOutRadius", _spotKeepOutRadius);
        v("_roadRadius", _roadRadius);
        v("_maxScatterTries", _maxScatterTries);
        v("_defaultSpots", _defaultSpots);
    }

    // Too-close spot candidates dropped in a row before one is taken anyway.
    static constexpr int kSpotRejectionCutoff = 101;

    CubesManager();
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Scatters count spots into SpotPoints(): a random set that leaves every entrance a road,
    // else, after _maxScatterTries sets that do not, the board's default spots.
    void PlaceSpots(size_t count);
    const std::vector<Vector3>& SpotPoints() const { return _spotPoints; }
    // Whether these spots, with the board's obstacles, leave every entrance a road.
    bool SpotsLeaveRoad(std::span<const Vector3> spots);
    bool UsedDefaultSpots() const { return _usedDefaultSpots; }

    // Places the spots and picks each die's landing point now; then predicts one die per
    // frame, from the next frame on (a prediction steps a whole throw by hand, and several
    // in one frame would stall it), and throws them all in the frame of the last one.
    void ThrowCubes();
    // True from ThrowCubes until the dice fly.
    bool IsPreparingThrow() const { return _preparingThrow && _preparingThrow->IsProcessing(); }
    // One die's result: its tower is built at once; the last one moves the stage on.
    void CheckForAllResults(Vector3 rolledTowerPosition, const TowerData* rolledTowerData, int towerIndex);
    void OnTowersRollingStarted();
    void OnTowersReroll();

    // The terrain's ground rectangle (empty without a terrain).
    TerrainBounds PlaneBounds() const;
    // The rectangle towers may stand in: the one built at start, or, before that, one made
    // now from the terrain and the margins.
    RollMargins GetRollMargins() const;
    void SetRollMargins(const RollMargins& margins);

    int LevelNumber() const { return _levelNumber; }
    int RolledCubesCount() const { return _rolledCubesCount; }
    const std::vector<Ref<CubeThrower>>& CubeThrowers() const { return _cubeThrowers; }
    const std::vector<Ref<TowerSpawnPoint>>& TowersSpawnPoints() const { return _towersSpawnPoints; }

    int _testLevelNumber = 1;
    Asset<CubesCountPreset> _cubesCountPreset;
    int _cubesSpawnCount = 3;
    bool _usePresetCount = true;
    float _exclusiveRollRange = 3.5f;
    Ref<DestructibleTerrain> _terrain;
    Ref<CubeThrowSimulator> _throwSimulator;
    Ref<TowersSpawner> _towersSpawner;
    float _topMargin = 0.2f;
    float _botMargin = 0.2f;
    float _rightMargin = 0.2f;
    float _leftMargin = 0.2f;
    Ref<SceneObject> _cubeThrowersOriginPoint;
    Ref<SceneObject> _towerSpawnPointsParent;
    Ref<CubeThrower> _cubeThrowerTemplate;
    Ref<TowerSpawnPoint> _towerSpawnPointTemplate;
    float _spotKeepOutRadius = 1.15f;  // a disc round a pedestal of 1.6 square, however it is turned
    float _roadRadius = 0.6f;         // half the width of the road the finger carves
    int _maxScatterTries = 20;
    // Spots the board's designer checked to leave a road; the first ones are used when the
    // scatter keeps closing the roads. Fewer than the dice: the rest come from the scatter.
    std::vector<Vector3> _defaultSpots;

    // Grows an obstacle's ground box by the ground its top (at topY) hides from an eye at
    // eye: a finger cannot touch that ground, so no road can be drawn there.
    static void ExtendByHiddenGround(GroundBox& box, Vector3 eye, float groundY, float topY);

private:
    // The obstacles, entrances and destination of the level, read once.
    void ReadBoard();
    RollMargins MarginsFromTerrain() const;
    // Scatters the spot positions into _spotPoints.
    void ScatterSpots(size_t count);
    void CreateDice(int count);
    Routine PrepareAndThrow();

    Ref<TowerSelector> _towerSelector;
    std::vector<Ref<CubeThrower>> _cubeThrowers;
    std::vector<Ref<TowerSpawnPoint>> _towersSpawnPoints;
    std::vector<ScopedConnection> _resultConnections;
    std::vector<Vector3> _spotPoints;
    std::vector<Vector3> _fallPoints;  // of the throw being prepared, one per die
    std::optional<CustomCoroutine<>> _preparingThrow;
    SpotRoadBoard _board;
    SpotRoadGrid _roadGrid;
    bool _boardRead = false;
    bool _usedDefaultSpots = false;
    RollMargins _rollMargins;
    float _topBorder = 0.0f;
    float _botBorder = 0.0f;
    float _rightBorder = 0.0f;
    float _leftBorder = 0.0f;
    int _rolledCubesCount = 0;
    int _levelNumber = 1;
    bool _marginCornersInitialized = false;
    ScopedConnection _towersRollingStarted;
    ScopedConnection _towersReroll;
};

}  // namespace rollway
