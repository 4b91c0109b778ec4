#include "game/units/UnitSpawner.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "game/core/GameStatesManager.h"
#include "game/core/LevelManager.h"
#include "game/core/PoolManager.h"
#include "game/units/UnitsManager.h"
#include "platform/Log.h"
#include "platform/Navigation.h"
#include "platform/Random.h"
#include "platform/RunReport.h"

namespace rollway {

bool UnitSpawner::Candidates::Contains(UnitType t) const {
    for (int i = 0; i < count; ++i)
        if (types[static_cast<size_t>(i)] == t) return true;
    return false;
}

void UnitSpawner::Candidates::Remove(UnitType t) {
    for (int i = 0; i < count; ++i)
        if (types[static_cast<size_t>(i)] == t) {
            for (int j = i + 1; j < count; ++j) types[static_cast<size_t>(j - 1)] = types[static_cast<size_t>(j)];
            --count;
            return;
        }
}

namespace {
// Whether o is active itself and so is every object between it and root. While a tree is
// being activated its lower objects are not marked active yet, so this asks their own flags.
bool ActiveBelow(const SceneObject& o, const SceneObject& root) {
    for (const Transform* t = &o.GetTransform(); t; t = t->Parent()) {
        if (!t->Object().ActiveSelf()) return false;
        if (&t->Object() == &root) return true;
    }
    return false;
}
}  // namespace

void UnitSpawner::Awake() {
    _spawnPoints.clear();
    for (UnitSpawnPoint* point : GetComponentsInChildren<UnitSpawnPoint>(true))
        if (ActiveBelow(point->Object(), Object())) _spawnPoints.emplace_back(point);
    _availablePoints.reserve(_spawnPoints.size());
    // The scene may still be waking up: the markers need not be marked active yet.
    _indicatorManager = FindObjectOfType<SpawnerIndicatorManager>(true);
    _spawning.emplace(this, [this] { return Spawning(); });
}

void UnitSpawner::Start() {
    if (GameStatesManager* hub = GameStatesManager::Instance.Get()) {
        _startSpawnEnemies = hub->StartSpawnEnemies.Subscribe([this] { OnStartSpawnEnemies(); });
        _defeat = hub->Defeat.Subscribe([this] { OnDefeat(); });
    }
    const int level = LevelManager::Instance ? LevelManager::Instance->CurrentLevel() : _testLevelNumber;
    const UnitsSpawnSettings* row = _preset ? _preset->SettingsFor(level) : nullptr;
    if (row) {
        InitializeSettings(*row);
    } else {
        LogError("UnitSpawner on '" + Object().Path() + "' has no spawn settings rows; using the defaults");
        InitializeSettings(UnitsSpawnSettings{});
    }
    for (const Ref<UnitSpawnPoint>& point : _spawnPoints)
        if (point && point->HasAvailableUnits() && !point->WaypointsHandler())
            LogError("UnitSpawnPoint '" + point->Object().Path() + "' has no road (_waypoints): its units will stand");
}

void UnitSpawner::OnDestroy() {
    _startSpawnEnemies.Disconnect();
    _defeat.Disconnect();
}

void UnitSpawner::InitializeSettings(const UnitsSpawnSettings& settings) {
    _spawnCooldown = settings.SpawnCooldown;
    _armoredSmallUnitChance = settings.SmallArmoredUnitChance;
    _useMediumUnits = settings.UseMediumUnits;
    _useBigUnits = settings.UseBigUnits;
    _mediumUnitRate = settings.MediumUnitRate;
    _bigUnitRate = settings.BigUnitRate;

    const std::vector<int>& counts = settings.SpawnersUnitsCount;
    if (counts.size() != _spawnPoints.size())
        Log("UnitSpawner on '" + Object().Path() + "': " + std::to_string(counts.size()) + " unit counts for " +
            std::to_string(_spawnPoints.size()) + " spawn points; missing counts are 0, extra ones unused");
    long long sum = 0;
    for (size_t i = 0; i < _spawnPoints.size(); ++i) {
        const int units = i < counts.size() ? counts[i] : 0;
        if (UnitSpawnPoint* point = _spawnPoints[i].Get()) point->Initialize(units);
        sum += units;
    }
    const int waveUnits = TruncToInt32(static_cast<double>(sum));
    // No unit leaves the field before the last one comes on a long enough road, so the whole
    // wave may walk at once: the crowd and the registry make room for it now, not mid-wave.
    NavMesh::ReserveAgents(waveUnits);
    if (UnitsManager* manager = _unitsManager.Get()) {
        manager->OriginUnitsAmount = waveUnits;
        manager->ReserveUnits(waveUnits);
    } else {
        LogError("UnitSpawner on '" + Object().Path() + "' has no _unitsManager");
    }
    if (SpawnerIndicatorManager* indicators = _indicatorManager.Get()) indicators->InitializeIndicatorsValues(counts);
    WarmPools(settings, waveUnits);
}

void UnitSpawner::WarmPools(const UnitsSpawnSettings& settings, int waveUnits) {
    _warmShares = {};
    PoolManager* pools = PoolManager::Instance.Get();
    if (!pools || waveUnits <= 0) return;
    // A medium or big unit comes at most once per its rate of spawn steps, and the small
    // ones share out the rest by the armour chance. Each pool gets its share of the wave
    // (up to kMostWarmedUnits), copied while the level opens rather than while the wave runs.
    auto atMostOnceIn = [waveUnits](bool used, int rate) {
        return used ? std::min(waveUnits, waveUnits / std::max(rate, 1) + 1) : 0;
    };
    const int medium = atMostOnceIn(settings.UseMediumUnits, settings.MediumUnitRate);
    const int big = atMostOnceIn(settings.UseBigUnits, settings.BigUnitRate);
    const int small = std::max(waveUnits - medium - big, 0);
    const float chance = std::clamp(settings.SmallArmoredUnitChance, 0.0f, 1.0f);
    const int armoredSmall = static_cast<int>(std::ceil(static_cast<float>(small) * chance));
    _warmShares = {PoolShare{pools->_smallUnitsPool, small - armoredSmall},
                   PoolShare{pools->_armoredSmallUnitsPool, armoredSmall},
                   PoolShare{pools->_armoredMediumUnitsPool, medium}, PoolShare{pools->_armoredBigUnitsPool, big}};
    for (PoolShare& share : _warmShares) share.units = std::min(share.units, kMostWarmedUnits);
    _warmingLeft = true;
}

bool UnitSpawner::WarmSome(int budget) {
    for (const PoolShare& share : _warmShares) {
        UnitsPool* pool = share.pool.Get();
        if (pool && pool->WarmTowards(share.units, budget)) return true;  // the budget is spent
    }
    return false;
}

void UnitSpawner::Update() {
    if (_warmingLeft) _warmingLeft = WarmSome(kUnitsWarmedPerFrame);
}

bool UnitSpawner::HasUnits() {
    bool any = false;
    SpawnerIndicatorManager* indicators = _indicatorManager.Get();
    for (size_t i = 0; i < _spawnPoints.size(); ++i) {
        UnitSpawnPoint* point = _spawnPoints[i].Get();
        if (!point) continue;
        if (indicators) indicators->UpdateIndicatorValue(static_cast<int>(i), point->UnitsReminder());
        any = any || point->HasAvailableUnits();
    }
    return any;
}

UnitSpawnPoint* UnitSpawner::GetRandomSpawnPoint() {
    _availablePoints.clear();
    for (size_t i = 0; i < _spawnPoints.size(); ++i)
        if (UnitSpawnPoint* point = _spawnPoints[i].Get(); point && point->HasAvailableUnits())
            _availablePoints.push_back(static_cast<int>(i));
    if (_availablePoints.empty()) return nullptr;
    const int k = Random::Range(0, static_cast<int>(_availablePoints.size()));
    return _spawnPoints[static_cast<size_t>(_availablePoints[static_cast<size_t>(k)])].Get();
}

void UnitSpawner::OnStartSpawnEnemies() {
    // The rest of the wave's copies now, before the first unit walks.
    _warmingLeft = false;
    WarmSome(std::numeric_limits<int>::max());
    _spawning->Start();
}

void UnitSpawner::OnDefeat() { _spawning->Stop(); }

Routine UnitSpawner::Spawning() {
    const float cooldown = _spawnCooldown;
    int mediumCounter = 0;
    int bigCounter = 0;
    Candidates candidates;
    candidates.Add(UnitType::Small);
    while (HasUnits()) {
        co_await WaitSeconds(cooldown);
        SpawnStep(candidates, mediumCounter, bigCounter);
    }
    // A wave that had nothing (more) to send may already be over.
    if (UnitsManager* manager = _unitsManager.Get()) manager->CheckVictory();
}

void UnitSpawner::SpawnStep(Candidates& candidates, int& mediumCounter, int& bigCounter) {
    // A medium or big unit becomes possible after its number of steps and waits, its
    // counter stalled, until it is drawn.
    if (_useMediumUnits && !candidates.Contains(UnitType::Medium) && ++mediumCounter >= _mediumUnitRate)
        candidates.Add(UnitType::Medium);
    if (_useBigUnits && !candidates.Contains(UnitType::Big) && ++bigCounter >= _bigUnitRate)
        candidates.Add(UnitType::Big);
    const UnitType type = candidates.types[static_cast<size_t>(Random::Range(0, candidates.count))];

    // Medium and big units always come from the armoured pools.
    bool armored = true;
    if (type == UnitType::Small) {
        armored = Random::Value() <= _armoredSmallUnitChance;
    } else if (type == UnitType::Big) {
        candidates.Remove(UnitType::Big);
        bigCounter = 0;
    } else {
        candidates.Remove(UnitType::Medium);
        mediumCounter = 0;
    }

    PoolManager* pools = PoolManager::Instance.Get();
    Unit* unit = pools ? pools->GetUnitByType(type, armored) : nullptr;
    UnitSpawnPoint* point = GetRandomSpawnPoint();
    if (!point) return;
    const Vector3 position = point->GetRandomSpawnPosition();
    if (!unit) {
        // Still taken from the entrance, so the wave comes to an end.
        LogError("UnitSpawner on '" + Object().Path() + "': no unit to spawn");
        return;
    }
    unit->Spawn(position);
    unit->MoveToDestination(point->WaypointsHandler());
    if (UnitsManager* manager = _unitsManager.Get()) manager->AddUnit(unit);
    RunReport::AddLevelInt("units.spawned", 1);
}

}  // namespace rollway
