#pragma once
// The catapult turns its base towards the target and swings its arm to lob a stone on a
// ballistic arc at the target's position: the farther the target, the wider and slower
// the swing and the flatter the arc. While its skill lasts, every throw releases three
// stones side by side.
#include <optional>

#include "game/towers/BallisticLaunch.h"
#include "game/towers/Tower.h"
#include "game/ui/presentation/ScaleController.h"
#include "platform/AnimationCurve.h"

namespace rollway {

class Catapult : public Tower {
    ROLLWAY_COMPONENT(Catapult)
    template <class V> void Reflect(V& v) {
        Tower::Reflect(v);
        v("_launchScaler", _launchScaler);
        v("_projectileTorque", _projectileTorque);
        v("_enemyTrackingSpeed", _enemyTrackingSpeed);
        v("_throwDuration", _throwDuration);
        v("_throwCurve", _throwCurve);
        v("_reloadCurve", _reloadCurve);
        v("_projectileThrowRotationStep", _projectileThrowRotationStep);
        v("_projectileReloadRotationStep", _projectileReloadRotationStep);
        v("_farThrowerAngle", _farThrowerAngle);
        v("_closeThrowerAngle", _closeThrowerAngle);
        v("_farShotAngle", _farShotAngle);
        v("_closeShotAngle", _closeShotAngle);
        v("_angleDifferenceToShoot", _angleDifferenceToShoot);
        v("_axis", _axis);
        v("_thrower", _thrower);
        v("_additionalProjectilesOffset", _additionalProjectilesOffset);
    }

    // The stone lying in the arm; stones leave from here.
    Transform* LaunchPoint() const;
    void LauchProjectile(const Vector3& targetPosition, float distRatio);
    ShotForce CalculateShotForce(const Vector3& target, float distanceRatio, const Vector3& additionalGravity) const;
    float GetShootAngle(float distanceRatio) const { return Lerp(_closeShotAngle, _farShotAngle, distanceRatio); }
    float GetThrowerAngle(float distanceRatio) const { return Lerp(_closeThrowerAngle, _farThrowerAngle, distanceRatio); }

    void Awake() override;

    Ref<ScaleController> _launchScaler;
    float _projectileTorque = 10.0f;
    float _enemyTrackingSpeed = 5.0f;
    float _throwDuration = 0.5f;
    AnimationCurve _throwCurve = AnimationCurve::EaseInOut01();
    AnimationCurve _reloadCurve = AnimationCurve::EaseInOut01();
    float _projectileThrowRotationStep = 0.6f;
    float _projectileReloadRotationStep = 0.9f;
    float _farThrowerAngle = 70.0f;
    float _closeThrowerAngle = 20.0f;
    float _farShotAngle = 50.0f;
    float _closeShotAngle = 80.0f;
    float _angleDifferenceToShoot = 5.0f;
    Ref<SceneObject> _axis;
    Ref<SceneObject> _thrower;
    float _additionalProjectilesOffset = 1.0f;

protected:
    void SkillLogic() override;
    void Initialize() override {}
    void EnemyTracking() override;
    Routine Shooting() override;

private:
    // The target's position, remembered; the last one remembered once it is gone.
    Vector3 AimPosition();
    // The stone leaves the arm: one stone, or three side by side during the skill.
    void ReleaseStones(const Vector3& targetPosition, float distRatio);
    void SetArmAngles(const Vector3& angles);
    Routine SkillTimer();

    Vector3 _previousTargetPosition{};
    std::optional<CustomCoroutine<>> _skillTimer;
};

}  // namespace rollway
