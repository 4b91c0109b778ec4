/*
 * Strikes a series of detected units and lets lightning fork out from each strike. EnableSkill
 * hits the first target, then asks GetClosestDetectedEnemyWithinRange for each following one.
 * Strike deals the main damage, gathers the bodies around it and starts one ChainReaction routine
 * per unit found. Those routines outlive the call, so each strike owns a StrikeState that is
 * reused only after all its forks have ended.
 */
#include "game/towers/LightningSkill.h"

#include <algorithm>
#include <limits>

#include "game/core/PoolManager.h"
#include "game/economy/TowerDamage.h"
#include "game/towers/NearestUnstruckUnit.h"
#include "game/towers/TeslaDischargeController.h"

namespace rollway {

void LightningSkill::Start() {
    // Scales the configured damages in place, so running this a second time would apply the factor
    // twice.
    const float factor = TowerDamageFactor();
    _lightningDamage = ScaledTowerDamage(_lightningDamage, factor);
    _chainDamage = ScaledTowerDamage(_chainDamage, factor);
    _skillTargets.reserve(static_cast<size_t>(std::max(_lightningsAmount, 1)));
}

Transform* LightningSkill::AimPointOf(Unit& unit) const {
    const AimPoints* points = unit.AimPoints();
    return points ? &points->GetAimPoint(_aimPointType) : &unit.GetTransform();
}

bool LightningSkill::Busy(const StrikeState& strike) const {
    for (int i = 0; i < strike.forkCount; ++i)
        if (IsRoutineRunning(strike.forks[static_cast<size_t>(i)])) return true;
    return false;
}

int LightningSkill::RunningForks() const {
    int n = 0;
    for (const auto& s : _strikes)
        for (int i = 0; i < s->forkCount; ++i) n += IsRoutineRunning(s->forks[static_cast<size_t>(i)]) ? 1 : 0;
    return n;
}

// The first target counts as one strike: with _lightningsAmount at 3 the loop adds at most two
// more. Clearing the targets first lets units from an earlier use be struck again.
void LightningSkill::EnableSkill(Unit* firstTarget, AimPointTypes aimPointType) {
    _skillTargets.clear();
    _aimPointType = aimPointType;
    if (!firstTarget) return;
    Unit* target = firstTarget;
    Strike(target);
    for (int i = 1; i < _lightningsAmount; ++i) {
        target = GetClosestDetectedEnemyWithinRange(target);
        if (!target) break;
        Strike(target);
    }
}

// With no detecter the same enemy is returned. A single detected unit is returned even if already
// struck, and of two the other one is taken whatever its distance or history, so three strikes can
// go A, B, A. Otherwise the nearest unstruck unit outside the minimum range wins, and if none
// qualifies the same enemy is struck again.
Unit* LightningSkill::GetClosestDetectedEnemyWithinRange(Unit* enemy) const {
    const TowerEnemyDetecter* detecter = _enemyDetecter.Get();
    if (!detecter) return enemy;
    const std::vector<Ref<Unit>>& units = detecter->DetectedUnits();
    if (units.size() == 1) return units[0].Get();
    if (units.size() == 2) {
        Unit* first = units[0].Get();
        return first != enemy ? first : units[1].Get();
    }
    if (!enemy) return nullptr;
    const Vector3 from = enemy->GetTransform().Position();
    const float minSqr = _minRangeToNextTarget * _minRangeToNextTarget;
    Unit* best = enemy;
    float bestSqr = std::numeric_limits<float>::max();
    for (const Ref<Unit>& u : units) {
        Unit* unit = u.Get();
        if (!unit || unit == enemy) continue;
        const float d = (unit->GetTransform().Position() - from).SqrMagnitude();
        // Distances are compared squared: with a minimum range of 4 a unit 3 away gives 9, below
        // 16, and is passed over.
        if (d < minSqr || d >= bestSqr) continue;
        const bool struck = std::any_of(_skillTargets.begin(), _skillTargets.end(),
                                        [unit](const Ref<Unit>& t) { return t == unit; });
        if (struck) continue;
        best = unit;
        bestSqr = d;
    }
    return best;
}

// Running forks hold a raw pointer to their state, so a busy one must not be cleared. Each state
// is allocated separately, which keeps its address fixed when _strikes grows.
LightningSkill::StrikeState& LightningSkill::FreeStrikeState() {
    for (auto& s : _strikes)
        if (!Busy(*s)) {
            s->hitted.clear();
            s->forkCount = 0;
            return *s;
        }
    _strikes.push_back(std::make_unique<StrikeState>());
    // Room for every jump of every fork plus the struck unit: 8 * 2 + 1 = 17 with a chain length
    // of 2.
    _strikes.back()->hitted.reserve(static_cast<size_t>(kStrikeBodies * std::max(_chainLength, 1)) + 1);
    return *_strikes.back();
}

void LightningSkill::Strike(Unit* target) {
    StrikeState& strike = FreeStrikeState();
    // This raised point places the flash and is also the centre of the search for fork starts.
    const Vector3 p = target->GetTransform().Position() + Vector3{0.0f, kStrikeEffectHeight, 0.0f};
    if (PoolManager* pools = PoolManager::Instance.Get())
        if (EffectController* flash = pools->GetLightningStrikeEffect()) {
            flash->GetTransform().SetPosition(p);
            flash->Object().SetActive(true);
        }
    target->DealDamage(_lightningDamage);
    // Recorded before any fork starts, so none of them jumps back to the unit struck from the sky.
    strike.hitted.push_back(&target->Object());
    _skillTargets.push_back(target);

    const int found = Physics::OverlapSphereNonAlloc(p, _lightningRadius, strike.results.data(), kStrikeBodies,
                                                     _enemyLayer);
    if (found < 2) return;  // the struck unit's own body is one of the two needed
    // The forks reuse the buffer for their own queries: take the start bodies first.
    std::array<Unit*, kStrikeBodies> starts{};
    int forks = 0;
    for (int i = 0; i < found; ++i) {
        Collider* body = strike.results[static_cast<size_t>(i)];
        if (!body || &body->Object() == &target->Object()) continue;
        if (Unit* unit = body->Object().GetComponent<Unit>()) starts[static_cast<size_t>(forks++)] = unit;
    }
    for (int i = 0; i < forks; ++i)
        strike.forks[static_cast<size_t>(strike.forkCount++)] = StartRoutine(ChainReaction(starts[static_cast<size_t>(i)], &strike));
}

Routine LightningSkill::ChainReaction(Ref<Unit> start, StrikeState* strike) {
    Unit* u = start.Get();
    if (!u) co_return;
    Ref<SceneObject> previous = &AimPointOf(*u)->Object();
    for (int i = 0; i < _chainLength; ++i) {
        co_await WaitSeconds(_chainDelay);
        SceneObject* prev = previous.Get();
        // The previous object may vanish during the wait; the fork then has no origin and ends.
        if (!prev) co_return;
        const Vector3 from = prev->GetTransform().Position();
        Unit* e = NearestUnstruckUnit(from, _chainRadius, _enemyLayer, strike->results.data(), kStrikeBodies,
                                      strike->hitted);
        if (!e) co_return;
        // There is no wait between the query and this entry, so another fork of the strike cannot
        // pick the same unit in between or overwrite the shared buffer while it is being read.
        strike->hitted.push_back(&e->Object());
        e->DealDamage(_chainDamage);
        Transform* a = AimPointOf(*e);
        ShowTeslaBolt(from, a->Position(), false);
        previous = &a->Object();
    }
}

}  // namespace rollway
