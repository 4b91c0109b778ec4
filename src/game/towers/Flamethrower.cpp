/*
 * Tracks the target, switches the flame and deals burn damage in pulses. EnemyTracking turns the
 * tower and decides when the attack begins and which effect shows, while the Shooting routine
 * repeats BurnSweep as long as the attack flag holds. Both the sweep and the skill work through
 * the current range and radius, so a running skill changes the next pulse without restarting the
 * fire.
 */
#include "game/towers/Flamethrower.h"

#include "game/towers/TowerTurning.h"
#include "platform/Physics.h"
#include "platform/Time.h"

namespace rollway {

void Flamethrower::Awake() {
    Tower::Awake();
    _skillProcessing.emplace(this, [this]() { return SkillProcessing(); });
}

void Flamethrower::Initialize() {
    // The working values are copies, so the skill can raise them and later restore them from the
    // configured ones.
    _currentAttackRange = _maxAttackRadius;
    _currentDamageRadius = _damageRadius;
    if (FlamethrowerEffectController* flame = _flameEffect.Get()) {
        _defaultFlameScale = flame->GetTransform().LocalScale();
        _increasedFlameScale =
            _defaultFlameScale * (SafeFraction(_increasedAttackRange, _maxAttackRadius) * _additionalFlameScaleMult);
    }
}

void Flamethrower::EnemyTracking() {
    if (!_target || !TargetInRange()) {
        // Acts only on the step that loses the target; later steps without one leave the effects
        // alone.
        if (_ableToAttack) {
            _ableToAttack = false;
            SetFiringState(false);
        }
        return;
    }
    const Vector3 target = TargetPosition();
    const float step = _enemyTrackingSpeed * Time::DeltaTime();
    const float misalignment = TurnAxisTowards(_axis.Get(), GetTransform().Position(), target, step);
    const float h = _aimPointType == AimPointTypes::TerrainLevel ? kTerrainAimHeight : 0.0f;
    PitchBarrelTowards(_barrel.Get(), {target.x, h, target.z}, step);
    if (misalignment < _angleDifferenceToShoot) {
        BeginAttack();
        // Guarded so that Play is not called again on every aligned step.
        if (!_isFiring) SetFiringState(true);
    } else {
        // Only the display changes here: _ableToAttack stays set, so a burn already under way
        // keeps pulsing while the barrel catches up.
        SetFiringState(false);
    }
}

void Flamethrower::SetFiringState(bool value) {
    _isFiring = value;
    EffectController* idle = _idleEffect.Get();
    FlamethrowerEffectController* flame = _flameEffect.Get();
    if (value) {
        if (idle) idle->Stop();
        if (flame) flame->Play();
    } else {
        if (idle) idle->Play();
        if (flame) flame->Stop();
    }
}

int Flamethrower::BurnSweep() {
    const FlamethrowerEffectController* flame = _flameEffect.Get();
    // Without a flame effect the sweep starts from the tower itself and runs along its forward
    // direction.
    const Transform& from = flame ? flame->GetTransform() : GetTransform();
    const int found = Physics::SphereCastNonAlloc(from.Position(), _currentDamageRadius, from.Forward(), _hittedEnemies,
                                                  kSweepHits, _currentAttackRange, _enemyLayer);
    int burnt = 0;
    for (int i = 0; i < found; ++i) {
        Collider* body = _hittedEnemies[i].collider;
        Unit* unit = body ? body->Object().GetComponent<Unit>() : nullptr;
        // Hits on bodies without a Unit are skipped, so the returned count can be lower than the
        // number found.
        if (!unit) continue;
        unit->DealDamage(_damage);
        IcreaseSkillProgress(unit->Type());
        ++burnt;
    }
    return burnt;
}

Routine Flamethrower::Shooting() {
    // The flag is read again only after the wait: the first pulse comes at once, and a flag
    // cleared during the delay prevents the next one.
    while (_ableToAttack) {
        BurnSweep();
        co_await WaitSeconds(_damageDelay);
    }
}

void Flamethrower::SkillLogic() {
    if (_skillProcessing) _skillProcessing->Start();
}

Routine Flamethrower::SkillProcessing() {
    FlamethrowerEffectController* flame = _flameEffect.Get();
    _currentAttackRange = _increasedAttackRange;
    _currentDamageRadius = _increasedDamageRadius;
    if (flame) flame->GetTransform().SetLocalScale(_increasedFlameScale);
    co_await WaitSeconds(_skillDuration);
    _currentAttackRange = _maxAttackRadius;
    _currentDamageRadius = _damageRadius;
    // The reference is fetched again because the flame may have gone during the wait.
    if (FlamethrowerEffectController* still = _flameEffect.Get()) still->GetTransform().SetLocalScale(_defaultFlameScale);
    _skillInProcess = false;
}

}  // namespace rollway
