#pragma once
// A tower's sensor: the units inside its detection sphere, in order of entry. Whenever
// the tower has no target, or loses the one it has, it hands the tower the unit closest
// to the sensor; a unit that comes in while the tower has a target changes nothing.
#include <vector>

#include "game/towers/Tower.h"
#include "game/units/Unit.h"
#include "platform/Event.h"
#include "platform/Physics.h"
#include "platform/Ref.h"
#include "platform/Scene.h"

namespace rollway {

class TowerEnemyDetecter : public Component {
    ROLLWAY_COMPONENT(TowerEnemyDetecter)
    template <class V> void Reflect(V& v) { v("_tower", _tower); }

    // In order of entry; a unit that entered twice is listed twice.
    const std::vector<Ref<Unit>>& DetectedUnits() const { return _detectedUnits; }
    // The listed unit closest to the sensor (the earliest listed on a tie), or none.
    Unit* GetClosestEnemy() const;

    void Awake() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void OnDestroy() override;

    Ref<Tower> _tower;

private:
    void Forget(Unit* unit);
    void DropDestroyedUnits();

    std::vector<Ref<Unit>> _detectedUnits;
    std::vector<EventConnection> _subscriptions;  // one per listed unit, same order
};

}  // namespace rollway
