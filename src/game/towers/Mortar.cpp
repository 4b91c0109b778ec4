/*
 * Leans the barrel, fires shells on ballistic paths and runs the salvo skill. EnemyTracking starts
 * the normal fire once the barrel is close to its goal, and the Shooting routine then fires and
 * reloads until the attack flag drops. SkillLogic stops that routine and starts SkillShooting,
 * which picks its own aims and restarts the normal fire at the end. Both routines share
 * _previousTargetPosition, so a shell whose target is gone still flies to the last known point.
 */
#include "game/towers/Mortar.h"

#include <algorithm>
#include <limits>
#include <string>

#include "game/core/PoolManager.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Time.h"

namespace rollway {

void Mortar::Awake() {
    Tower::Awake();
    _skillShooting.emplace(this, [this]() { return SkillShooting(); });
    _skillTargets.reserve(8);
}

void Mortar::EnemyTracking() {
    if (!_target || !TargetInRange()) {
        _ableToAttack = false;
        return;
    }
    if (_skillInProcess) {
        // The salvo aims by itself: the barrel stands up meanwhile.
        if (SceneObject* barrel = _barrel.Get()) {
            Transform& t = barrel->GetTransform();
            t.SetRotation(Quaternion::Lerp(t.Rotation(), Quaternion::Identity(), _enemyTrackingSpeed * Time::DeltaTime()));
        }
        // Returning here keeps normal fire from beginning while the salvo runs.
        return;
    }
    // Alignment matters only for beginning: once the attack flag is set, a barrel lagging behind
    // does not interrupt the fire.
    if (AdjustBarrelAngle() && !_ableToAttack) BeginAttack();
}

bool Mortar::AdjustBarrelAngle() {
    if (!_target) return false;
    Vector3 toTarget = TargetPosition() - GetTransform().Position();
    // Height is dropped, so the lean depends on horizontal distance alone.
    toTarget.y = 0.0f;
    // With the default angles 3 and 12, a fraction of 0.5 gives a lean of 3 + 0.5 * 9 = 7.5.
    const float lean = Lerp(_closeBarrelAngle, _farBarrelAngle,
                            SafeFraction(toTarget.Magnitude() - _minAttackRadius, _maxAttackRadius - _minAttackRadius));
    const Vector3 n = toTarget.Normalized();
    // The lean is split over two axes by direction, with no turn about y. A target straight along
    // z has n = (0, 0, 1) and gives (lean, 0, 0); one along x gives (0, 0, -lean).
    const Quaternion goal = Quaternion::Euler(lean * n.z, 0.0f, -lean * n.x);
    SceneObject* barrel = _barrel.Get();
    // A mortar without a barrel counts as aimed, so it can still fire.
    if (!barrel) return true;
    Transform& t = barrel->GetTransform();
    t.SetRotation(Quaternion::Lerp(t.Rotation(), goal, _enemyTrackingSpeed * Time::DeltaTime()));
    return Quaternion::Angle(t.Rotation(), goal) < _angleDifferenceToShoot;
}

// The launch angle follows the distance ratio: the default 87 and 78 give 82.5 at a ratio of 0.5.
// The tower's own position stands in for a missing muzzle.
ShotForce Mortar::CalculateShotForce(const Vector3& target, float distanceRatio) const {
    const SceneObject* muzzle = _launchPoint.Get();
    const Vector3 origin = muzzle ? muzzle->GetTransform().Position() : GetTransform().Position();
    return rollway::CalculateShotForce(origin, target, GetShootAngle(distanceRatio), Physics::Gravity().y);
}

void Mortar::FireShell(const Vector3& targetPosition, Tower* owner) {
    const SceneObject* muzzle = _launchPoint.Get();
    if (!muzzle) {
        LogError("Mortar on '" + Name() + "' has no _launchPoint");
        return;
    }
    PoolManager* pools = PoolManager::Instance.Get();
    if (!pools) {
        LogError("Mortar on '" + Name() + "' finds no PoolManager");
        return;
    }
    TowerProjectile* shell = pools->GetMortarProjectile();
    if (!shell) return;
    const ShotForce shot = CalculateShotForce(targetPosition, DistanceRatio(targetPosition));
    const Transform& m = muzzle->GetTransform();
    shell->Spawn(owner, m.Position(), m.Rotation(), _damage);
    shell->Launch(shot.velocity, _projectileTorque);
    if (ParticleSystem* flash = _shootEffect.Get()) flash->Play();
}

Routine Mortar::Shooting() {
    while (_ableToAttack) {
        if (_target) _previousTargetPosition = TargetPosition();
        FireShell(_previousTargetPosition, this);
        co_await WaitSeconds(_reloadingTime);
    }
}

void Mortar::SkillLogic() {
    _skillTargets.clear();
    // Normal fire must stop first, or both routines would fire and overwrite the shared target
    // position.
    if (_shooting) _shooting->Stop();
    if (_skillShooting) _skillShooting->Start();
}

Routine Mortar::SkillShooting() {
    _currentSkillTarget = _target;
    int shots = 0;
    co_await WaitSeconds(_shotsDelay);
    while (true) {
        // If the aim is gone, the position from the previous shot is used again.
        if (SceneObject* aim = _currentSkillTarget.Get()) _previousTargetPosition = aim->GetTransform().Position();
        FireShell(_previousTargetPosition, nullptr);  // salvo hits charge nothing
        // Recorded before the next aim is chosen, so the search can exclude it.
        _skillTargets.push_back(_currentSkillTarget);
        _currentSkillTarget = GetClosestDetectedEnemyWithinRange(_currentSkillTarget.Get());
        ++shots;
        // Leaving before the wait means no extra shot delay follows the last shell. With 3 shots
        // and 0.4 between them, shells go out at about 0.4, 0.8 and 1.2 seconds, and then the
        // reload begins.
        if (shots >= _shotsAmount) break;
        co_await WaitSeconds(_shotsDelay);
    }
    co_await WaitSeconds(_reloadingTime);
    _skillInProcess = false;
    // If the target was lost meanwhile and the attack flag is down, the restarted routine ends
    // without firing.
    if (_shooting) _shooting->Start();
}

// Only references that still resolve are counted. One live unit keeps the current aim; with two,
// the one that is not the current aim is taken, ignoring range and earlier shots. Otherwise the
// nearest unit not yet aimed at and at least the minimum range away is chosen, and the current aim
// is repeated if there is none.
SceneObject* Mortar::GetClosestDetectedEnemyWithinRange(SceneObject* enemy) const {
    const TowerEnemyDetecter* detecter = _enemyDetecter.Get();
    if (!detecter) return enemy;
    const std::vector<Ref<Unit>>& units = detecter->DetectedUnits();
    int alive = 0;
    for (const Ref<Unit>& u : units) alive += u ? 1 : 0;

    if (alive == 1) return enemy;
    if (alive == 2)
        for (const Ref<Unit>& u : units)
            if (Unit* unit = u.Get(); unit && &unit->Object() != enemy) return &unit->Object();

    // A gone aim is measured from where it was last seen.
    const Vector3 from = enemy ? enemy->GetTransform().Position() : _previousTargetPosition;
    const float minSqr = _minRangeToNextTarget * _minRangeToNextTarget;
    SceneObject* best = enemy;
    float bestSqr = std::numeric_limits<float>::max();
    for (const Ref<Unit>& u : units) {
        Unit* unit = u.Get();
        if (!unit || &unit->Object() == enemy) continue;
        const float d = (unit->GetTransform().Position() - from).SqrMagnitude();
        if (d < minSqr || d >= bestSqr) continue;
        const bool aimedAlready = std::any_of(_skillTargets.begin(), _skillTargets.end(),
                                              [unit](const Ref<SceneObject>& t) { return t == &unit->Object(); });
        if (aimedAlready) continue;
        best = &unit->Object();
        bestSqr = d;
    }
    return best;
}

}  // namespace rollway
