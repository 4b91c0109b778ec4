/*
 * Aiming, firing and arrow release are separate steps. EnemyTracking turns the axis towards the
 * target and begins the attack once it is nearly aligned; Shooting then triggers the bow animation
 * once per reload time. The arrows leave in LauchArrows, which the animation's event calls, so the
 * volley follows the clip and not the coroutine's clock.
 */
#include "game/towers/Ballista.h"

#include <string>

#include "game/core/PoolManager.h"
#include "platform/Log.h"
#include "platform/Time.h"

namespace rollway {

// Stretches the load clip over the reload: a 2 s clip with a 4 s reload plays at 0.5.
float Ballista::LoadSpeed() const {
    // Without a reload time the clip plays at its own length rather than standing still.
    return _reloadingTime > 0.0f ? _defaultLoadAnimationLength / _reloadingTime : 1.0f;
}

void Ballista::Initialize() {
    if (BowAnimator* animator = _animator.Get()) animator->SetFloat(ANIMATOR_LOAD_SPEED, LoadSpeed());
    else LogError("Ballista on '" + Name() + "' has no _animator");
    // The axis's resting pitch, added to the aim in EnemyTracking so that the model's own tilt is
    // kept.
    if (SceneObject* axis = _axis.Get()) _defaultAxisTilt = axis->GetTransform().EulerAngles().x;
    _arrowScalers.clear();
    _arrowScalers.reserve(_launchPoints.size());
    for (const Ref<SceneObject>& point : _launchPoints)
        _arrowScalers.push_back(point ? point->GetComponent<ScaleController>() : nullptr);
}

void Ballista::EnemyTracking() {
    if (!_target || !TargetInRange()) {
        // Clearing this also ends the loop in Shooting at its next test.
        _ableToAttack = false;
        return;
    }
    SceneObject* axis = _axis.Get();
    if (!axis) {
        BeginAttack();
        return;
    }
    Transform& t = axis->GetTransform();
    const Vector3 target = TargetPosition();
    const Vector3 pivot = t.Position();
    const SceneObject* first = _launchPoints.empty() ? nullptr : _launchPoints[0].Get();
    // The pitch is taken from the height where the arrows leave, while the heading is taken from
    // the pivot.
    const float launchHeight = first ? first->GetTransform().Position().y : pivot.y;
    const Vector3 d = Vector3{target.x - pivot.x, kAimHeight - launchHeight, target.z - pivot.z}.Normalized();
    if (d == Vector3::Zero()) return;
    Vector3 look = Quaternion::LookRotation(d).EulerAngles();
    look.x += _defaultAxisTilt;
    const Quaternion goal = Quaternion::Euler(look);
    // Covers a share of the remaining turn per call, so the axis slows down as it nears the goal.
    t.SetRotation(Quaternion::Lerp(t.Rotation(), goal, _enemyTrackingSpeed * Time::DeltaTime()));
    // The flag keeps an attack that is already running from being begun again on later frames.
    if (Quaternion::Angle(t.Rotation(), goal) < _angleDifferenceToShoot && !_ableToAttack) BeginAttack();
}

Routine Ballista::Shooting() {
    while (_ableToAttack) {
        if (BowAnimator* animator = _animator.Get()) animator->SetTrigger(ANIMATOR_SHOOT);
        co_await WaitSeconds(_reloadingTime);
    }
}

void Ballista::LauchArrows() {
    // Cleared before the early returns, so the bow counts as unloaded even when no arrow could be
    // had.
    _loaded = false;
    // The target may vanish between the trigger and this event; the volley then goes to the last
    // position stored by an earlier one.
    Vector3 tp = _lastTargetPosition;
    if (_target) {
        tp = TargetPosition();
        _lastTargetPosition = tp;
    }
    PoolManager* pools = PoolManager::Instance.Get();
    if (!pools) {
        LogError("Ballista on '" + Name() + "' finds no PoolManager");
        return;
    }
    const float aimHeight = _aimPointType == AimPointTypes::TerrainLevel ? 0.0f : tp.y;
    for (const Ref<SceneObject>& point : _launchPoints) {
        SceneObject* lp = point.Get();
        if (!lp) continue;
        TowerProjectile* arrow = pools->GetArrowProjectile();
        if (!arrow) return;
        const Transform& l = lp->GetTransform();
        const Vector3 a = (Vector3{tp.x, aimHeight, tp.z} - l.Position()).Normalized();
        const Vector3 f = l.Forward();
        // Heading comes from the launch point and vertical speed from the line to the aim point.
        // From a height of 3 to ground 4 away, a.y is -0.6, so a force of 10 gives a downward
        // speed of 6.
        const Vector3 velocity{f.x * _shootForce, a.y * _shootForce, f.z * _shootForce};
        arrow->Spawn(this, l.Position(), l.Rotation(), _damage);
        arrow->Launch(velocity, 0.0f);
        lp->SetActive(false);  // the model arrow has left
    }
}

void Ballista::AppearModelArrows() {
    for (const Ref<ScaleController>& scaler : _arrowScalers)
        if (ScaleController* s = scaler.Get()) s->Enable(0.0f);
}

void Ballista::SkillLogic() {
    if (ArrowsRainSkill* skill = _skill.Get()) {
        if (SceneObject* target = _target.Get()) skill->Launch(&target->GetTransform());
    } else {
        LogError("Ballista on '" + Name() + "' has no _skill");
    }
    // Cleared as soon as the skill is launched, or when it could not be; the rain runs on by
    // itself.
    _skillInProcess = false;
}

}  // namespace rollway
