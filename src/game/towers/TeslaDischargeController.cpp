/*
 * Strikes the target at once, then lets a routine carry the lightning onward one jump per delay.
 * The list of struck units and the last aim point connect the steps: each jump starts at that
 * point, skips the listed units and then updates both. Damage, skill charge and visuals are
 * applied at every strike. Initialize has to run before the first discharge, since it supplies the
 * damage and the tower to credit.
 */
#include "game/towers/TeslaDischargeController.h"

#include "game/core/PoolManager.h"
#include "game/towers/NearestUnstruckUnit.h"

namespace rollway {

namespace {
// Room for the target and every jump; a negative length in the data means no jumps.
size_t StruckCapacity(int chainLength) { return static_cast<size_t>(chainLength > 0 ? chainLength : 0) + 1; }

void Place(EffectController* effect, const Vector3& at) {
    if (!effect) return;
    effect->GetTransform().SetPosition(at);
    effect->Object().SetActive(true);
}
}  // namespace

void ShowTeslaBolt(const Vector3& from, const Vector3& to, bool chainOrigin) {
    PoolManager* pools = PoolManager::Instance.Get();
    if (!pools) return;
    if (chainOrigin) Place(pools->GetTeslaDischargeEffect(), from);
    Place(pools->GetTeslaHitEffect(), to);
    if (TeslaEffectController* bolt = pools->GetTeslaLightningEffect()) {
        Transform& t = bolt->GetTransform();
        // The bolt is anchored at its end and faces along the direction of travel. From (0,0,0) to
        // (3,0,4) it sits at (3,0,4), faces (0.6,0,0.8) and has length 5.
        t.SetPosition(to);
        t.SetForward((to - from).Normalized());
        bolt->SetLightningLength((to - from).Magnitude());
        bolt->Object().SetActive(true);
    }
}

void TeslaDischargeController::Awake() { _hittedEnemies.reserve(StruckCapacity(_chainLength)); }

void TeslaDischargeController::Initialize(Tower* parentTower, int damage, int chainLength, float chainRadius,
                                          float chainDelay) {
    _parentTower = parentTower;
    _damage = damage;
    _chainLength = chainLength;
    _chainRadius = chainRadius;
    _chainDelay = chainDelay;
    // Reserved again because the tower's chain length replaces the one used in Awake; a length of
    // 4 needs 5 entries.
    _hittedEnemies.reserve(StruckCapacity(chainLength));
}

Transform* TeslaDischargeController::AimPointOf(Unit& unit) const {
    const AimPoints* points = unit.AimPoints();
    return points ? &points->GetAimPoint(_aimPointType) : &unit.GetTransform();
}

void TeslaDischargeController::Discharge(const Vector3& launchPoint, Unit* target, AimPointTypes aimPointType) {
    if (!target) return;
    // The list and the last aim point belong to the controller, not to one chain, so a chain
    // should end before the next discharge. With the defaults it takes 4 * 0.1 = 0.4 seconds
    // against a reload of 2.
    _hittedEnemies.clear();
    _aimPointType = aimPointType;
    Transform* aim = AimPointOf(*target);
    _previousAimPoint = &aim->Object();
    EnableEffect(launchPoint, aim->Position(), true);
    target->DealDamage(_damage);
    if (Tower* tower = _parentTower.Get()) tower->IcreaseSkillProgress(target->Type());
    _hittedEnemies.push_back(&target->Object());
    if (_chainLength > 0) StartRoutine(ChainReaction());
}

Routine TeslaDischargeController::ChainReaction() {
    for (int i = 0; i < _chainLength; ++i) {
        co_await WaitSeconds(_chainDelay);
        SceneObject* previous = _previousAimPoint.Get();
        if (!previous) co_return;
        // Read after the delay, so the bolt leaves from where the struck unit is now, not where it
        // was hit.
        const Vector3 from = previous->GetTransform().Position();
        Unit* e = GetClosestEnemy(from);
        if (!e) co_return;  // the list keeps its entries until the next discharge
        // Listed before the next search, which keeps the lightning from jumping back to this unit.
        _hittedEnemies.push_back(&e->Object());
        e->DealDamage(_damage);
        if (Tower* tower = _parentTower.Get()) tower->IcreaseSkillProgress(e->Type());
        Transform* aim = AimPointOf(*e);
        EnableEffect(from, aim->Position(), false);
        _previousAimPoint = &aim->Object();
    }
    _hittedEnemies.clear();
}

Unit* TeslaDischargeController::GetClosestEnemy(const Vector3& origin) {
    return NearestUnstruckUnit(origin, _chainRadius, _enemyLayer, _enemiesInRange, kJumpBodies, _hittedEnemies);
}

void TeslaDischargeController::EnableEffect(const Vector3& from, const Vector3& to, bool chainOrigin) {
    ShowTeslaBolt(from, to, chainOrigin);
}

}  // namespace rollway
