#pragma once
// Sends the level's one wave: picks the spawn settings row for the level, hands each
// entrance its number of units and, when the wave starts, takes one unit after another
// from the pools and sends it along the road of a random entrance that still has units.
#include <array>
#include <optional>
#include <vector>

#include "game/core/CustomCoroutine.h"
#include "game/units/SpawnerIndicatorManager.h"
#include "game/units/UnitSpawnPoint.h"
#include "game/units/UnitsSpawnSettings.h"
#include "game/units/UnitTypes.h"
#include "platform/Event.h"
#include "platform/Reflect.h"
#include "platform/Ref.h"
#include "platform/Scene.h"

namespace rollway {

class UnitsManager;
class UnitsPool;

class UnitSpawner : public Component {
    ROLLWAY_COMPONENT(UnitSpawner)
    template <class V> void Reflect(V& v) {
        v("_preset", _preset);
        v("_testLevelNumber", _testLevelNumber);
        v("_unitsManager", _unitsManager);
    }

    // Units a pool copies before the wave at most (the rest, if the wave needs them, as it runs).
    static constexpr int kMostWarmedUnits = 96;
    // Units copied into the pools per frame while the level opens, so no frame pays for
    // the whole wave; whatever is left is copied when the wave starts.
    static constexpr int kUnitsWarmedPerFrame = 8;

    // Whether any entrance still has units; refreshes every entrance counter on the way.
    bool HasUnits();
    void InitializeSettings(const UnitsSpawnSettings& settings);
    // A uniform choice among the entrances that still have units; null when none has.
    UnitSpawnPoint* GetRandomSpawnPoint();

    const std::vector<Ref<UnitSpawnPoint>>& SpawnPoints() const { return _spawnPoints; }
    bool IsSpawning() const { return _spawning && _spawning->IsProcessing(); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    Asset<UnitsSpawnSettingsPreset> _preset;
    int _testLevelNumber = 1;  // when no level manager exists
    Ref<UnitsManager> _unitsManager;

    float _spawnCooldown = 0.2f;
    float _armoredSmallUnitChance = 0.5f;
    bool _useMediumUnits = true;
    bool _useBigUnits = true;
    int _mediumUnitRate = 10;
    int _bigUnitRate = 15;

private:
    // The unit types that may come on the next step, in the order they joined.
    struct Candidates {
        std::array<UnitType, 3> types{};
        int count = 0;
        bool Contains(UnitType t) const;
        void Add(UnitType t) { types[static_cast<size_t>(count++)] = t; }
        void Remove(UnitType t);
    };

    // Sets the units the wave is expected to take from each pool, and starts copying them.
    void WarmPools(const UnitsSpawnSettings& settings, int waveUnits);
    // Copies at most budget units towards the pools' shares; true while some are left.
    bool WarmSome(int budget);
    void OnStartSpawnEnemies();
    void OnDefeat();
    Routine Spawning();
    void SpawnStep(Candidates& candidates, int& mediumCounter, int& bigCounter);

    std::vector<Ref<UnitSpawnPoint>> _spawnPoints;
    std::vector<int> _availablePoints;  // scratch for GetRandomSpawnPoint, reserved once
    Ref<SpawnerIndicatorManager> _indicatorManager;
    std::optional<CustomCoroutine<>> _spawning;
    struct PoolShare {
        Ref<UnitsPool> pool;
        int units = 0;
    };
    std::array<PoolShare, 4> _warmShares{};
    bool _warmingLeft = false;
    ScopedConnection _startSpawnEnemies;
    ScopedConnection _defeat;
};

}  // namespace rollway
