#pragma once
// The units on the field: counts the kills and declares victory once the field is empty
// and no entrance has units left. After victory or defeat it stops counting.
#include <vector>

#include "game/units/Unit.h"
#include "platform/Event.h"
#include "platform/Ref.h"
#include "platform/Scene.h"

namespace rollway {

class UnitSpawner;

class UnitsManager : public Component {
    ROLLWAY_COMPONENT(UnitsManager)
    template <class V> void Reflect(V& v) { v("_spawner", _spawner); }

    int OriginUnitsAmount = 0;  // units of the whole wave, set by the spawner
    int KilledUnitsAmount = 0;  // killed, not arrived

    void AddUnit(Unit* unit);
    // Room for a wave of this many units, so adding them never allocates.
    void ReserveUnits(int count);
    void OnUnitDisabled(Unit* diedUnit, bool disabledByDeath);
    // Victory when the field is empty and no entrance has units left; also used when the
    // wave ends with nothing spawned. Nothing happens once the level has ended.
    void CheckVictory();

    int UnitsOnField() const { return static_cast<int>(_units.size()); }
    bool EndgameReached() const { return _endgameReached; }
    const std::vector<Ref<Unit>>& Units() const { return _units; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    Ref<UnitSpawner> _spawner;

private:
    void OnVictory() { _endgameReached = true; }
    void OnDefeat() { _endgameReached = true; }

    // A unit object is listened to from its first wave on; pooled units come back.
    struct Listened {
        Ref<Unit> unit;
        EventConnection connection;
    };

    std::vector<Ref<Unit>> _units;
    std::vector<Listened> _listened;
    bool _endgameReached = false;
    ScopedConnection _victory;
    ScopedConnection _defeat;
};

}  // namespace rollway
