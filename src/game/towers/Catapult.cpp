/*
 * Turns the catapult, swings its arm and lobs stones. EnemyTracking turns the base and calls
 * BeginAttack once it is aligned; the Shooting coroutine then repeats aim, swing, release and
 * reload until _ableToAttack drops, which it checks only between whole cycles. One distance ratio,
 * taken at the start of a throw, sets the arm's end angle, the length of the swing and the stone's
 * elevation. ReleaseStones reads _skillInProcess to choose between one stone and three.
 */
#include "game/towers/Catapult.h"

#include <string>

#include "game/core/PoolManager.h"
#include "game/towers/CatapultProjectile.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Time.h"

namespace rollway {

void Catapult::Awake() {
    Tower::Awake();
    _skillTimer.emplace(this, [this]() { return SkillTimer(); });
}

Transform* Catapult::LaunchPoint() const {
    ScaleController* stone = _launchScaler.Get();
    return stone ? &stone->GetTransform() : nullptr;
}

void Catapult::EnemyTracking() {
    if (!_target || !TargetInRange()) {
        _ableToAttack = false;
        return;
    }
    Vector3 toTarget = TargetPosition() - GetTransform().Position();
    toTarget.y = 0.0f;
    const Vector3 direction = toTarget.Normalized();
    bool aligned = true;
    // Without an axis nothing can turn, so the catapult counts as aligned and shoots at once.
    if (SceneObject* axis = _axis.Get()) {
        Transform& t = axis->GetTransform();
        Vector3 forward = t.Forward();
        // A target straight behind: the blend of two opposite directions never leaves the
        // line, so the turn starts towards one side.
        if (Vector3::Dot(forward, direction) < -0.9999f) forward = (forward + t.Right() * 0.05f).Normalized();
        // Each step covers a share of what is left, so the turn slows as it closes in: at speed 5
        // and a frame of 0.02 seconds the blend is 0.1.
        t.SetForward(Vector3::Lerp(forward, direction, Clamp01(_enemyTrackingSpeed * Time::DeltaTime())));
        aligned = Vector3::Angle(t.Forward(), direction) < _angleDifferenceToShoot;
    }
    if (aligned && !_ableToAttack) {
        // Stored before the attack begins, because Shooting waits a frame before it aims and the
        // target may be gone by then.
        _previousTargetPosition = TargetPosition();
        BeginAttack();
    }
}

Vector3 Catapult::AimPosition() {
    if (_target) _previousTargetPosition = TargetPosition();
    return _previousTargetPosition;
}

void Catapult::SetArmAngles(const Vector3& angles) {
    if (SceneObject* arm = _thrower.Get()) arm->GetTransform().SetLocalEulerAngles(angles);
}

Routine Catapult::Shooting() {
    while (_ableToAttack) {
        co_await NextFrame();

        // The aim is fixed here for the whole throw; a target that moves during the swing is not
        // followed.
        const Vector3 targetPosition = AimPosition();
        const float ratio = DistanceRatio(targetPosition);
        SceneObject* arm = _thrower.Get();
        Vector3 start = arm ? arm->GetTransform().LocalEulerAngles() : Vector3{};
        Vector3 end{GetThrowerAngle(ratio), start.y, start.z};
        // With the defaults a ratio of 0.5 swings the arm to 45 degrees in 0.25 seconds and asks
        // for an elevation of 65 degrees.
        const float throwTime = _throwDuration * ratio;
        co_await NextFrame();

        if (throwTime <= 0.0f) {
            // A target at or inside the inner radius: the throw is over in one frame, but
            // its stone still flies.
            ReleaseStones(targetPosition, ratio);
        } else {
            float elapsed = 0.0f;
            bool released = false;
            while (elapsed / throwTime < 1.0f) {
                elapsed += Time::DeltaTime();
                const float swing = _throwCurve.Evaluate(elapsed / throwTime);
                SetArmAngles(start + (end - start) * swing);
                if (!released && swing > _projectileThrowRotationStep) {
                    released = true;
                    ReleaseStones(targetPosition, ratio);
                }
                co_await NextFrame();
            }
        }
        // The last step of the loop can run past throwTime, so the arm is put exactly at its end
        // angle.
        SetArmAngles(end);

        // Looked up again because the arm may have gone while the coroutine was waiting.
        arm = _thrower.Get();
        start = arm ? arm->GetTransform().LocalEulerAngles() : Vector3{};
        end = Vector3{};
        float elapsed = 0.0f;
        bool stoneShown = false;
        while (Progress(elapsed, _reloadingTime) < 1.0f) {
            elapsed += Time::DeltaTime();
            const float back = _reloadCurve.Evaluate(Progress(elapsed, _reloadingTime));
            SetArmAngles(start + (end - start) * back);
            if (!stoneShown && back > _projectileReloadRotationStep) {
                stoneShown = true;
                if (ScaleController* stone = _launchScaler.Get()) stone->Enable(0.0f);
            }
            co_await NextFrame();
        }
        // Without a reload time the arm is back at once, with its new stone.
        if (!stoneShown && _reloadingTime <= 0.0f)
            if (ScaleController* stone = _launchScaler.Get()) stone->Enable(0.0f);
        // The next throw reads its start from the arm, so the arm must be exactly at rest here.
        SetArmAngles(Vector3{});
    }
}

void Catapult::ReleaseStones(const Vector3& targetPosition, float distRatio) {
    Transform* launchPoint = LaunchPoint();
    if (launchPoint) launchPoint->Object().SetActive(false);
    LauchProjectile(targetPosition, distRatio);
    if (!_skillInProcess || !launchPoint) return;
    // Level and square to the line of fire. For a target straight ahead along +z, side is (-1, 0,
    // 0), and an offset of 1 puts the extra stones at x = +1 and x = -1.
    const Vector3 side = Vector3::Cross(targetPosition - launchPoint->Position(), Vector3::Up()).Normalized();
    LauchProjectile(targetPosition - side * _additionalProjectilesOffset, distRatio);
    LauchProjectile(targetPosition + side * _additionalProjectilesOffset, distRatio);
}

ShotForce Catapult::CalculateShotForce(const Vector3& target, float distanceRatio,
                                       const Vector3& additionalGravity) const {
    Transform* launchPoint = LaunchPoint();
    const Vector3 origin = launchPoint ? launchPoint->Position() : GetTransform().Position();
    // The namespace is spelled out because this method hides the free function of the same name.
    // The gravity passed must be all that pulls on the stone in flight, or the arc misses the
    // target.
    return rollway::CalculateShotForce(origin, target, GetShootAngle(distanceRatio),
                                       Physics::Gravity().y + additionalGravity.y);
}

void Catapult::LauchProjectile(const Vector3& targetPosition, float distRatio) {
    Transform* launchPoint = LaunchPoint();
    if (!launchPoint) {
        LogError("Catapult on '" + Name() + "' has no _launchScaler");
        return;
    }
    PoolManager* pools = PoolManager::Instance.Get();
    if (!pools) {
        LogError("Catapult on '" + Name() + "' finds no PoolManager");
        return;
    }
    TowerProjectile* taken = pools->GetCatapultProjectile();
    auto* stone = dynamic_cast<CatapultProjectile*>(taken);
    if (!stone) {
        // An empty hand from the pool just skips the stone; only a projectile of another type is
        // reported.
        if (taken) LogError("The catapult projectiles pool hands out something else than catapult stones");
        return;
    }
    const ShotForce shot = CalculateShotForce(targetPosition, distRatio, stone->AdditionalGravity());
    stone->Spawn(this, launchPoint->Position(), launchPoint->Rotation(), _damage);
    stone->Launch(shot.velocity, _projectileTorque);
}

void Catapult::SkillLogic() {
    if (_skillTimer) _skillTimer->Start();
}

Routine Catapult::SkillTimer() {
    co_await WaitSeconds(_skillDuration);
    // Read at the moment of release, so a throw still swinging when the skill ends lets go of a
    // single stone.
    _skillInProcess = false;
}

}  // namespace rollway
