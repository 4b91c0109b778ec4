/*
 * Sets up a level's dice and drives each round of throws from the scatter of the spots to the last
 * result. Start fixes the margins, the level number and the dice; hub events then lead to
 * ThrowCubes, which places the spots and starts PrepareAndThrow, and the throwers answer through
 * CheckForAllResults. Throwers, spots, spot positions and landing points are parallel lists: one
 * index means the same die in all of them, so they must keep the same order. The road check works
 * on a picture of the board that is read at the first check and then kept.
 */
#include "game/dice/CubesManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/core/GameStatesManager.h"
#include "game/core/LevelManager.h"
#include "game/dice/TowerSelector.h"
#include "game/dice/TowersSpawner.h"
#include "game/services/HapticManager.h"
#include "game/terrain/DestructibleTerrain.h"
#include "game/terrain/Obstacle.h"
#include "game/terrain/PathChecker.h"
#include "game/units/UnitSpawnPoint.h"
#include "game/units/UnitsDestination.h"
#include "platform/Log.h"
#include "platform/Navigation.h"
#include "platform/Physics.h"
#include "platform/Random.h"
#include "platform/Rendering.h"
#include "platform/RunReport.h"

namespace rollway {

namespace {

// A copy of the template object placed (unrotated) before it wakes; the component of the
// copy that corresponds to the template's.
template <class T>
T* PlaceCopy(const T& original, const Vector3& position, Transform* parent) {
    const SceneObject& source = original.Object();
    SceneObject& copy = Instantiate(source, position, Quaternion::Identity(), parent);
    // The copy's component is found by its place in the list, which picks the right one even if an
    // object carries two of the same type. It relies on Instantiate keeping the component order.
    const auto& sourceComponents = source.Components();
    for (size_t i = 0; i < sourceComponents.size(); ++i)
        if (sourceComponents[i].get() == &original) return static_cast<T*>(copy.Components()[i].get());
    return copy.GetComponent<T>();
}

}  // namespace

// The routine is only described here; ThrowCubes starts it once the spots and landing points are
// ready.
CubesManager::CubesManager() { _preparingThrow.emplace(this, [this] { return PrepareAndThrow(); }); }

TerrainBounds CubesManager::PlaneBounds() const {
    const DestructibleTerrain* terrain = _terrain.Get();
    return terrain ? terrain->Bounds() : TerrainBounds{};
}

RollMargins CubesManager::MarginsFromTerrain() const {
    // Margins are shares of the half extents, and the borders are offsets from the centre. With a
    // HeightRadius of 10 and both margins at 0.2, the top is 8 and the bottom -8.
    const TerrainBounds bounds = PlaneBounds();
    return RollMargins(bounds.Center, bounds.HeightRadius * (1.0f - _topMargin),
                       -bounds.HeightRadius * (1.0f - _botMargin), bounds.WidthRadius * (1.0f - _rightMargin),
                       -bounds.WidthRadius * (1.0f - _leftMargin));
}

RollMargins CubesManager::GetRollMargins() const { return _marginCornersInitialized ? _rollMargins : MarginsFromTerrain(); }

void CubesManager::SetRollMargins(const RollMargins& margins) {
    _rollMargins = margins;
    _marginCornersInitialized = true;
}

// The selector is looked for while the level loads: by the first frame the unit pools
// have filled the scene with copies that a search would walk through.
void CubesManager::Awake() { _towerSelector = FindObjectOfType<TowerSelector>(true); }

// The order matters: ScatterSpots needs the borders, and both the selector and the dice are
// initialized with the level number, so that is settled before them.
void CubesManager::Start() {
    if (!_terrain)
        LogError("CubesManager '" + Object().Path() + "': no terrain set; the tower spots gather at the world origin");
    const TerrainBounds bounds = PlaneBounds();
    // The borders are also kept as separate members because ScatterSpots draws its random offsets
    // between them.
    _topBorder = bounds.HeightRadius * (1.0f - _topMargin);
    _botBorder = -bounds.HeightRadius * (1.0f - _botMargin);
    _rightBorder = bounds.WidthRadius * (1.0f - _rightMargin);
    _leftBorder = -bounds.WidthRadius * (1.0f - _leftMargin);
    SetRollMargins(RollMargins(bounds.Center, _topBorder, _botBorder, _rightBorder, _leftBorder));

    if (GameStatesManager* hub = GameStatesManager::Instance.Get()) {
        _towersRollingStarted = hub->TowersRollingStarted.Subscribe([this] { OnTowersRollingStarted(); });
        _towersReroll = hub->TowersReroll.Subscribe([this] { OnTowersReroll(); });
    } else {
        LogError("CubesManager '" + Object().Path() + "': no GameStatesManager; the dice are never thrown");
    }

    const LevelManager* levels = LevelManager::Instance.Get();
    _levelNumber = levels ? levels->CurrentLevel() : _testLevelNumber;

    // A second search, made only when the one in Awake found nothing.
    if (!_towerSelector) _towerSelector = FindObjectOfType<TowerSelector>(true);
    if (TowerSelector* selector = _towerSelector.Get()) selector->Initialize(_levelNumber);

    if (_usePresetCount) {
        if (_cubesCountPreset) _cubesSpawnCount = _cubesCountPreset->GetCubesCount(_levelNumber);
        else LogError("CubesManager '" + Object().Path() + "': no cube count table; the level throws " +
                      std::to_string(_cubesSpawnCount) + " dice");
    }
    // A level without dice would never get past the dice stage.
    const int count = std::max(1, _cubesSpawnCount);
    CreateDice(count);

    RunReport::SetLevelInt("dice.count", count);
    // Results are appended to this array and exchanges are added to the counter below, so both
    // start empty here and then run on through the level's rerolls.
    RunReport::SetLevelEmptyArray("dice.rolled");
    RunReport::SetLevelInt("dice.exchanges", 0);
}

// Makes the thrower and the spot of a die in the same pass, which gives them the same index. If
// either template is missing, no dice are made at all.
void CubesManager::CreateDice(int count) {
    const CubeThrower* throwerTemplate = _cubeThrowerTemplate.Get();
    const TowerSpawnPoint* spotTemplate = _towerSpawnPointTemplate.Get();
    if (!throwerTemplate || !spotTemplate) {
        LogError("CubesManager '" + Object().Path() + "': no " + (throwerTemplate ? "tower spot" : "thrower") +
                 " template; the level has no dice");
        return;
    }
    const SceneObject* origin = _cubeThrowersOriginPoint.Get();
    const Vector3 start = origin ? origin->GetTransform().Position() : GetTransform().Position();
    SceneObject* spotsParent = _towerSpawnPointsParent.Get();
    Transform* spotsTransform = spotsParent ? &spotsParent->GetTransform() : &GetTransform();
    DestructibleTerrain* terrain = _terrain.Get();
    CubeThrowSimulator* simulator = _throwSimulator.Get();

    _cubeThrowers.reserve(static_cast<size_t>(count));
    _towersSpawnPoints.reserve(static_cast<size_t>(count));
    _resultConnections.reserve(static_cast<size_t>(count));
    _spotPoints.reserve(static_cast<size_t>(count));
    _fallPoints.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        CubeThrower* thrower = PlaceCopy(*throwerTemplate, start, &GetTransform());
        thrower->Object().SetName(throwerTemplate->Object().Name() + " " + std::to_string(i + 1));
        // Called straight after placing, while the thrower is still at the origin point, because
        // it saves that position as its home for rerolls.
        thrower->Initialize(_levelNumber, terrain, simulator);
        _resultConnections.emplace_back(thrower->ResultRolled.Subscribe(
            [this](Vector3 position, const TowerData* data, int index) { CheckForAllResults(position, data, index); }));
        _cubeThrowers.emplace_back(thrower);
        // The position is provisional: ThrowCubes moves the spot through PlaceTowerPoint before
        // each throw.
        _towersSpawnPoints.emplace_back(PlaceCopy(*spotTemplate, Vector3::Zero(), spotsTransform));
    }
}

// The subscribed lambdas hold a pointer to this manager, so they must not be called once it is
// gone.
void CubesManager::OnDestroy() {
    _towersRollingStarted.Disconnect();
    _towersReroll.Disconnect();
    _resultConnections.clear();
}

void CubesManager::OnTowersRollingStarted() {
    // Unlike a reroll, this throws the dice as they stand: no towers are deleted, no thrower is
    // restored and the result count is left alone.
    ThrowCubes();
    if (HapticManager* haptics = HapticManager::Instance.Get()) haptics->Play(VibroImpact::Roll);
}

void CubesManager::OnTowersReroll() {
    if (TowersSpawner* spawner = _towersSpawner.Get()) spawner->DeleteTowers();
    // Results are counted afresh for each round. RestoreCube also stops rolls that are still under
    // way, so no die of the old round adds to the new count.
    _rolledCubesCount = 0;
    for (const Ref<CubeThrower>& thrower : _cubeThrowers)
        if (CubeThrower* t = thrower.Get()) t->RestoreCube();
    // Has to follow the restoring, since CalculateForces launches from the thrower's current
    // position and a finished roll has left that at the old spot.
    ThrowCubes();
    if (HapticManager* haptics = HapticManager::Instance.Get()) haptics->Play(VibroImpact::Reroll);
}

// Draws candidates one at a time until there are enough, keeping those at least
// _exclusiveRollRange from all spots taken so far. It knows nothing of roads; PlaceSpots checks
// those afterwards.
void CubesManager::ScatterSpots(size_t count) {
    const Vector3 center = PlaneBounds().Center;
    _spotPoints.clear();
    int attempts = 0;
    while (_spotPoints.size() < count) {
        Vector3 candidate;
        candidate.x = center.x + Random::Range(_leftBorder, _rightBorder);
        candidate.z = center.z + Random::Range(_botBorder, _topBorder);
        // All candidates share the centre's height, so the distance test below measures purely
        // horizontal distance.
        candidate.y = center.y;
        if (_spotPoints.empty()) {
            _spotPoints.push_back(candidate);
        } else {
            const bool apart = std::all_of(_spotPoints.begin(), _spotPoints.end(), [&](const Vector3& p) {
                return Vector3::Distance(candidate, p) >= _exclusiveRollRange;
            });
            if (apart) {
                _spotPoints.push_back(candidate);
                // The run starts again after a good spot. Counting from 1, the next 100 candidates
                // that are too close are dropped and the 101st is taken.
                attempts = 1;
                continue;
            }
        }
        // A run of candidates too close to the others ends with one taken anyway, so the
        // scatter ends even where the spots cannot all keep their distance.
        if (attempts < kSpotRejectionCutoff) {
            ++attempts;
        } else {
            _spotPoints.push_back(candidate);
            attempts = 0;
        }
    }
}

void CubesManager::ReadBoard() {
    // Set once and not cleared here, so entrances, destination and obstacles are kept as they
    // stand at the first road check, for rerolls too.
    _boardRead = true;
    const TerrainBounds bounds = PlaneBounds();
    _board.minX = bounds.Center.x - bounds.WidthRadius;
    _board.maxX = bounds.Center.x + bounds.WidthRadius;
    _board.terrainMinZ = bounds.Center.z - bounds.HeightRadius;
    _board.terrainMaxZ = bounds.Center.z + bounds.HeightRadius;
    // Starting values from the terrain's edges; the entrances and the destination found below can
    // only widen this range.
    _board.destinationZ = _board.terrainMinZ;
    _board.entranceZ = _board.terrainMaxZ;
    _board.destination = {bounds.Center.x, _board.terrainMinZ};
    _board.entrances.clear();
    // The road the game checks runs from each road checker's agent to its destination;
    // without a checker, from each entrance to the units' destination.
    for (const PathChecker* checker : FindObjectsOfType<PathChecker>(true)) {
        const NavMeshAgent* agent = checker->_checkerAgent.Get();
        const SceneObject* destination = checker->_destination.Get();
        if (!agent || !destination) continue;
        const Vector3 p = agent->GetTransform().Position();
        _board.entrances.push_back({p.x, p.z});
        const Vector3 d = destination->GetTransform().Position();
        _board.destination = {d.x, d.z};
    }
    // Reached with no entrances when no checker has both an agent and a destination; checkers
    // lacking either are skipped above.
    if (_board.entrances.empty()) {
        if (const UnitsDestination* destination = FindObjectOfType<UnitsDestination>()) {
            const Vector3 d = destination->GetTransform().Position();
            _board.destination = {d.x, d.z};
        }
        for (const UnitSpawnPoint* entrance : FindObjectsOfType<UnitSpawnPoint>()) {
            const Vector3 p = entrance->GetTransform().Position();
            _board.entrances.push_back({p.x, p.z});
        }
    }
    // The Vector2 points hold world x and z, so y here is a z. With terrain from -10 to 10, a
    // destination at -12 and an entrance at 13, the range becomes -12 to 13; a destination at -8
    // would leave it at -10.
    _board.destinationZ = std::min(_board.destinationZ, _board.destination.y);
    for (const Vector2& e : _board.entrances) _board.entranceZ = std::max(_board.entranceZ, e.y);
    // Obstacles are boxes standing upright on the board. A finger cannot reach the ground
    // an obstacle hides from the camera, so that ground counts as the obstacle's too.
    _board.obstacles.clear();
    const Camera* camera = Camera::Main();
    for (const Obstacle* obstacle : FindObjectsOfType<Obstacle>()) {
        const BoxCollider* box = obstacle->GetComponent<BoxCollider>();
        if (!box) continue;
        const Transform& t = obstacle->GetTransform();
        const Vector3 scale = t.LossyScale();
        const Vector3 c = t.Position() + Vector3::Scale(box->_center, scale);
        // Taking absolute values keeps the half sizes positive under a mirrored (negative) scale,
        // so the minimum corner stays below the maximum.
        const float hx = 0.5f * std::abs(box->_size.x * scale.x), hy = 0.5f * std::abs(box->_size.y * scale.y),
                    hz = 0.5f * std::abs(box->_size.z * scale.z);
        GroundBox ground{c.x - hx, c.z - hz, c.x + hx, c.z + hz};
        // Without a main camera the box keeps its bare footprint.
        if (camera) ExtendByHiddenGround(ground, camera->GetTransform().Position(), bounds.Center.y, c.y + hy);
        _board.obstacles.push_back(ground);
    }
}

void CubesManager::ExtendByHiddenGround(GroundBox& box, Vector3 eye, float groundY, float topY) {
    const float height = topY - groundY;
    const float eyeHeight = eye.y - groundY;
    // An obstacle that does not rise above the ground hides none, and an eye level with the top or
    // below it would give a zero or negative divisor. The box stays as it is in both cases.
    if (!(height > 0) || !(eyeHeight > height)) return;
    // Similar triangles: a top edge at horizontal distance d from the eye hides the ground
    // from d out to d * eyeHeight / (eyeHeight - height).
    const float spread = height / (eyeHeight - height);
    // Only edges that face away from the eye move, and they move outwards. With the ground at 0,
    // the top at 2 and the eye at height 10, spread is 2 / 8 = 0.25; an edge at z 3 seen from z -5
    // is 8 away and moves by 2 to z 5.
    if (box.maxZ > eye.z) box.maxZ += (box.maxZ - eye.z) * spread;
    if (box.minZ < eye.z) box.minZ -= (eye.z - box.minZ) * spread;
    if (box.maxX > eye.x) box.maxX += (box.maxX - eye.x) * spread;
    if (box.minX < eye.x) box.minX -= (eye.x - box.minX) * spread;
}

bool CubesManager::SpotsLeaveRoad(std::span<const Vector3> spots) {
    if (!_boardRead) ReadBoard();
    return _roadGrid.LeavesRoad(_board, spots, _spotKeepOutRadius, _roadRadius);
}

// Tries whole sets: if one closes a road, all its spots are drawn again. With _maxScatterTries at
// 0 the loop is skipped and the default spots are used directly.
void CubesManager::PlaceSpots(size_t count) {
    _usedDefaultSpots = false;
    for (int attempt = 1; attempt <= _maxScatterTries; ++attempt) {
        ScatterSpots(count);
        if (SpotsLeaveRoad(_spotPoints)) {
            if (attempt > 1)
                Log("CubesManager: the tower spots left a road on scatter " + std::to_string(attempt));
            return;
        }
    }
    // The board is too tight for chance: the designer's spots are known to leave a road.
    _usedDefaultSpots = true;
    // A new scatter fills the list to count entries before the defaults overwrite its front. With
    // 5 dice and 3 default spots, entries 0 to 2 are defaults and 3 and 4 come from this scatter.
    ScatterSpots(count);
    const size_t defaults = std::min(count, _defaultSpots.size());
    std::copy_n(_defaultSpots.begin(), defaults, _spotPoints.begin());
    Log("CubesManager: " + std::to_string(_maxScatterTries) +
        " scatters of the tower spots closed every road; the board's default spots are used");
}

void CubesManager::ThrowCubes() {
    const size_t count = std::min(_cubeThrowers.size(), _towersSpawnPoints.size());
    PlaceSpots(count);
    const Vector3 center = PlaneBounds().Center;
    const RollMargins margins = GetRollMargins();
    // The size of this list tells PrepareAndThrow how many dice to handle. A pair lacking its spot
    // or thrower keeps a zero entry, so the indices stay in line, and that routine does not
    // calculate a throw for it.
    _fallPoints.assign(count, Vector3::Zero());
    for (size_t i = 0; i < count; ++i) {
        TowerSpawnPoint* spot = _towersSpawnPoints[i].Get();
        if (!spot || !_cubeThrowers[i].Get()) continue;
        // The spot is moved before it is asked for its landing point, which is meant to lie near
        // the new position.
        spot->PlaceTowerPoint(_spotPoints[i]);
        _fallPoints[i] = spot->GetFallPoint(center, margins);
    }
    _preparingThrow->Start();
}

Routine CubesManager::PrepareAndThrow() {
    // From the next frame on: towers a reroll deleted are gone from the physics world by
    // then, as they are when the dice fly.
    for (size_t i = 0; i < _fallPoints.size(); ++i) {
        // With 3 dice the predictions fall in the next three frames and all throws in the third.
        // Spot and thrower are looked up again after each wait, since either may have gone in the
        // meantime.
        co_await NextFrame();
        TowerSpawnPoint* spot = _towersSpawnPoints[i].Get();
        CubeThrower* thrower = _cubeThrowers[i].Get();
        if (spot && thrower) thrower->CalculateForces(_fallPoints[i], spot->CenterPoint());
    }
    // Every die is predicted before any flies: a prediction steps the whole physics world.
    for (size_t i = 0; i < _fallPoints.size(); ++i)
        if (CubeThrower* thrower = _cubeThrowers[i].Get()) thrower->Throw();
}

// Counts each report, even when no tower can be built for it, so that a data error does not hold
// the level in the dice stage.
void CubesManager::CheckForAllResults(Vector3 rolledTowerPosition, const TowerData* rolledTowerData, int towerIndex) {
    TowersSpawner* spawner = _towersSpawner.Get();
    if (!rolledTowerData)
        LogError("CubesManager '" + Object().Path() + "': tower index " + std::to_string(towerIndex) +
                 " is not in the tower list; no tower is built for it");
    else if (!spawner)
        LogError("CubesManager '" + Object().Path() + "': no towers spawner; the rolled " + rolledTowerData->Name +
                 " is not built");
    else
        spawner->SpawnTower(rolledTowerPosition, *rolledTowerData, towerIndex, true);
    RunReport::AppendLevelInt("dice.rolled", towerIndex);
    ++_rolledCubesCount;
    // The count has to match the number of throwers exactly, so the hub is called on the last
    // report of a round; OnTowersReroll sets the count back to zero for the next.
    if (_rolledCubesCount == static_cast<int>(_cubeThrowers.size()))
        if (GameStatesManager* hub = GameStatesManager::Instance.Get()) hub->CallTowersSpawned();
}

}  // namespace rollway
