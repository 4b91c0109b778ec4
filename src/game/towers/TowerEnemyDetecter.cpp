/*
 * Keeps two parallel lists, units and their disable subscriptions, and feeds the tower a target
 * from them. A unit leaves the lists by exiting the sphere or by being disabled, both through
 * Forget, while destroyed units are swept out on the next entry or removal. Index i must mean the
 * same unit in both lists, so every insertion and erasure touches both.
 */
#include "game/towers/TowerEnemyDetecter.h"

#include <limits>

namespace rollway {

namespace {
// Room for a big wave's crowd in range, so listing units as they come takes no memory.
constexpr size_t kExpectedUnits = 64;
}

void TowerEnemyDetecter::Awake() {
    _detectedUnits.reserve(kExpectedUnits);
    _subscriptions.reserve(kExpectedUnits);
}

void TowerEnemyDetecter::OnTriggerEnter(Collider& other) {
    Unit* unit = other.Object().GetComponent<Unit>();
    if (!unit) return;
    DropDestroyedUnits();
    _detectedUnits.emplace_back(unit);
    _subscriptions.push_back(unit->Disabled.Subscribe([this](Unit* disabled, bool) { Forget(disabled); }));
    Tower* tower = _tower.Get();
    // The choice is made over the whole list, not just the newcomer, since units listed earlier
    // may be closer.
    if (tower && !tower->CurrentTarget()) tower->SetCurrentTarget(GetClosestEnemy());
}

void TowerEnemyDetecter::OnTriggerExit(Collider& other) {
    if (Unit* unit = other.Object().GetComponent<Unit>()) Forget(unit);
}

void TowerEnemyDetecter::OnDestroy() {
    // The callbacks capture this sensor, so they must be disconnected before it goes away.
    for (EventConnection& c : _subscriptions) c.Disconnect();
    _subscriptions.clear();
    _detectedUnits.clear();
}

void TowerEnemyDetecter::Forget(Unit* unit) {
    for (size_t i = 0; i < _detectedUnits.size(); ++i) {
        if (_detectedUnits[i] != unit) continue;
        _subscriptions[i].Disconnect();
        _detectedUnits.erase(_detectedUnits.begin() + static_cast<std::ptrdiff_t>(i));
        _subscriptions.erase(_subscriptions.begin() + static_cast<std::ptrdiff_t>(i));
        // One call removes one entry, so a unit listed twice stays listed until it is forgotten
        // again.
        break;
    }
    DropDestroyedUnits();
    Tower* tower = _tower.Get();
    // Runs after the removal, so the entry just dropped cannot be picked again. Losing a unit that
    // was not the target leaves the aim alone.
    if (tower && tower->CurrentTarget() == unit) tower->SetCurrentTarget(GetClosestEnemy());
}

void TowerEnemyDetecter::DropDestroyedUnits() {
    // Walks backwards so that an erasure shifts only entries already checked.
    for (size_t i = _detectedUnits.size(); i-- > 0;) {
        if (_detectedUnits[i]) continue;
        _subscriptions[i].Disconnect();
        _detectedUnits.erase(_detectedUnits.begin() + static_cast<std::ptrdiff_t>(i));
        _subscriptions.erase(_subscriptions.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

Unit* TowerEnemyDetecter::GetClosestEnemy() const {
    Unit* only = nullptr;
    int alive = 0;
    for (const Ref<Unit>& ref : _detectedUnits)
        if (Unit* u = ref.Get()) {
            if (!only) only = u;
            ++alive;
        }
    // With no live unit this returns none, and with one there is nothing to compare.
    if (alive <= 1) return only;

    const Vector3 self = GetTransform().Position();
    Unit* best = nullptr;
    float bestSqr = std::numeric_limits<float>::max();
    for (const Ref<Unit>& ref : _detectedUnits) {
        Unit* u = ref.Get();
        if (!u) continue;
        const float d = (u->GetTransform().Position() - self).SqrMagnitude();
        // The strict comparison lets the earlier entry win a tie.
        if (d < bestSqr) {
            best = u;
            bestSqr = d;
        }
    }
    // If no distance compares below the maximum, as with a position that is not a number, the
    // first live unit is used.
    return best ? best : only;
}

}  // namespace rollway
