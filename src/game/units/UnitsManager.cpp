#include "game/units/UnitsManager.h"

#include <algorithm>

#include "game/core/GameStatesManager.h"
#include "game/units/BlotchPictures.h"
#include "game/units/UnitSpawner.h"
#include "platform/RunReport.h"

namespace rollway {

void UnitsManager::Awake() {
    // A wave is at most a few hundred units: reserve once, so the wave never allocates.
    _units.reserve(256);
    _listened.reserve(256);
    // The blotches' pictures are made now rather than at the first death.
    EnsureBlotchPicturesRegistered();
}

void UnitsManager::Start() {
    if (GameStatesManager* hub = GameStatesManager::Instance.Get()) {
        _victory = hub->Victory.Subscribe([this] { OnVictory(); });
        _defeat = hub->Defeat.Subscribe([this] { OnDefeat(); });
    }
    // A level that never ends still reports its units, and a result of null.
    RunReport::SetLevelInt("units.spawned", 0);
    RunReport::SetLevelInt("units.killed", 0);
    RunReport::SetLevelInt("units.arrived", 0);
    RunReport::SetLevelNull("result");
}

void UnitsManager::OnDestroy() {
    _victory.Disconnect();
    _defeat.Disconnect();
    for (Listened& l : _listened) l.connection.Disconnect();
    _listened.clear();
}

void UnitsManager::ReserveUnits(int count) {
    // A wild count in the data only makes the lists grow as units come.
    constexpr int kMostReserved = 4096;
    if (count <= 0) return;
    if (count > kMostReserved) count = kMostReserved;
    _units.reserve(static_cast<size_t>(count));
    _listened.reserve(static_cast<size_t>(count));
}

void UnitsManager::AddUnit(Unit* unit) {
    if (!unit) return;
    _units.emplace_back(unit);
    for (const Listened& l : _listened)
        if (l.unit == unit) return;
    _listened.push_back(Listened{Ref<Unit>(unit), unit->Disabled.Subscribe([this](Unit* u, bool byDeath) {
                                     OnUnitDisabled(u, byDeath);
                                 })});
}

void UnitsManager::OnUnitDisabled(Unit* diedUnit, bool disabledByDeath) {
    if (_endgameReached) return;
    // Units come back from their pools: only one that is on the field now counts.
    auto it = std::find(_units.begin(), _units.end(), diedUnit);
    if (it == _units.end()) return;
    _units.erase(it);
    if (disabledByDeath) {
        ++KilledUnitsAmount;
        RunReport::AddLevelInt("units.killed", 1);
    } else {
        RunReport::AddLevelInt("units.arrived", 1);
    }
    CheckVictory();
}

void UnitsManager::CheckVictory() {
    if (_endgameReached || !_units.empty()) return;
    UnitSpawner* spawner = _spawner.Get();
    if (spawner && spawner->HasUnits()) return;
    if (GameStatesManager* hub = GameStatesManager::Instance.Get()) hub->CallVictory();
}

}  // namespace rollway
