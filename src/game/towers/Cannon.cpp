/*
 * Aims the cannon and fires it from a coroutine. EnemyTracking turns base and barrel and calls
 * BeginAttack once the base is aligned; Shooting then fires and reloads until _ableToAttack drops,
 * which it checks only after a full reload. SkillBuff reaches the reload loop through
 * _currentReloadingTime alone.
 */
#include "game/towers/Cannon.h"

#include <string>

#include "game/core/PoolManager.h"
#include "game/towers/TowerTurning.h"
#include "platform/Log.h"
#include "platform/Time.h"

namespace rollway {

void Cannon::Awake() {
    Tower::Awake();
    _skillBuff.emplace(this, [this]() { return SkillBuff(); });
}

void Cannon::EnemyTracking() {
    if (!_target || !TargetInRange()) {
        _ableToAttack = false;
        return;
    }
    const Vector3 target = TargetPosition();
    const float step = _enemyTrackingSpeed * Time::DeltaTime();
    const float misalignment = TurnAxisTowards(_axis.Get(), GetTransform().Position(), target, step);
    PitchBarrelTowards(_barrel.Get(), {target.x, 0.0f, target.z}, step);
    // Only the base has to be aligned; the barrel's pitch plays no part in the test.
    if (misalignment < _angleDifferenceToShoot && !_ableToAttack) BeginAttack();
}

Routine Cannon::Shooting() {
    while (_ableToAttack) {
        co_await NextFrame();
        Fire();
        // The reload is measured against the reload time in force every frame, so the
        // skill shortens (or ends) a reload under way.
        float timer = 0.0f;
        while (timer < _currentReloadingTime) {
            co_await NextFrame();
            timer += Time::DeltaTime();
        }
    }
}

void Cannon::Fire() {
    const SceneObject* muzzle = _launchPoint.Get();
    if (!muzzle) {
        LogError("Cannon on '" + Name() + "' has no _launchPoint");
        return;
    }
    PoolManager* pools = PoolManager::Instance.Get();
    if (!pools) {
        LogError("Cannon on '" + Name() + "' finds no PoolManager");
        return;
    }
    // A shot whose target is gone goes to the point stored by the last shot that had one.
    Vector3 tp = _previousTargetPosition;
    if (_target) {
        tp = TargetPosition();
        _previousTargetPosition = tp;
    }
    const Transform& m = muzzle->GetTransform();
    const float h = _aimPointType == AimPointTypes::TerrainLevel ? kTerrainAimHeight : tp.y;
    // The ball is launched along the line from the muzzle to the aim point, whatever way the
    // barrel points just then.
    const Vector3 a = (Vector3{tp.x, h, tp.z} - m.Position()).Normalized();
    TowerProjectile* ball = pools->GetCannonProjectile();
    if (!ball) return;
    ball->Spawn(this, m.Position(), m.Rotation(), _damage);
    ball->Launch(a * _shootPower, _projectileTorque);
    if (ParticleSystem* flash = _shootEffect.Get()) flash->Play();
}

void Cannon::SkillLogic() {
    if (_skillBuff) _skillBuff->Start();
}

Routine Cannon::SkillBuff() {
    // With a _reloadingTime of 2 and a multiplier of 0.5 the limit drops to 1, so a reload already
    // 1.2 seconds old ends at its next check.
    _currentReloadingTime = _reloadingTime * _reloadingMult;
    co_await WaitSeconds(_skillDuration);
    _currentReloadingTime = _reloadingTime;
    _skillInProcess = false;
}

}  // namespace rollway
