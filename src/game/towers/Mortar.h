#pragma once
// The mortar leans its barrel towards the target and fires a shell high into the air every
// reload. Its skill is a salvo: the normal fire stops and a few shells go out one after
// the other, each at the next nearest detected unit.
#include <optional>
#include <vector>

#include "game/towers/BallisticLaunch.h"
#include "game/towers/Tower.h"
#include "game/towers/TowerEnemyDetecter.h"

namespace rollway {

class Mortar : public Tower {
    ROLLWAY_COMPONENT(Mortar)
    template <class V> void Reflect(V& v) {
        Tower::Reflect(v);
        v("_launchPoint", _launchPoint);
        v("_shootEffect", _shootEffect);
        v("_projectileTorque", _projectileTorque);
        v("_enemyTrackingSpeed", _enemyTrackingSpeed);
        v("_farBarrelAngle", _farBarrelAngle);
        v("_closeBarrelAngle", _closeBarrelAngle);
        v("_farShotAngle", _farShotAngle);
        v("_closeShotAngle", _closeShotAngle);
        v("_angleDifferenceToShoot", _angleDifferenceToShoot);
        v("_barrel", _barrel);
        v("_enemyDetecter", _enemyDetecter);
        v("_shotsAmount", _shotsAmount);
        v("_shotsDelay", _shotsDelay);
        v("_minRangeToNextTarget", _minRangeToNextTarget);
    }

    // Leans the barrel a step towards the target; whether it now points closely enough.
    bool AdjustBarrelAngle();
    ShotForce CalculateShotForce(const Vector3& target, float distanceRatio) const;
    float GetShootAngle(float distanceRatio) const { return Lerp(_closeShotAngle, _farShotAngle, distanceRatio); }
    // The next aim of a salvo after enemy (see the rules in the source).
    SceneObject* GetClosestDetectedEnemyWithinRange(SceneObject* enemy) const;

    const std::vector<Ref<SceneObject>>& SkillTargets() const { return _skillTargets; }

    void Awake() override;

    Ref<SceneObject> _launchPoint;
    Ref<ParticleSystem> _shootEffect;
    float _projectileTorque = 10.0f;
    float _enemyTrackingSpeed = 5.0f;
    float _farBarrelAngle = 12.0f;
    float _closeBarrelAngle = 3.0f;
    float _farShotAngle = 78.0f;
    float _closeShotAngle = 87.0f;
    float _angleDifferenceToShoot = 2.0f;
    Ref<SceneObject> _barrel;
    Ref<TowerEnemyDetecter> _enemyDetecter;
    int _shotsAmount = 3;
    float _shotsDelay = 0.4f;
    float _minRangeToNextTarget = 0.6f;

protected:
    void SkillLogic() override;
    void Initialize() override {}
    void EnemyTracking() override;
    Routine Shooting() override;

private:
    Routine SkillShooting();
    // One shell at the point, from the muzzle, with its flash.
    void FireShell(const Vector3& targetPosition, Tower* owner);

    Ref<SceneObject> _currentSkillTarget;
    std::vector<Ref<SceneObject>> _skillTargets;
    Vector3 _previousTargetPosition{};
    std::optional<CustomCoroutine<>> _skillShooting;
};

}  // namespace rollway
