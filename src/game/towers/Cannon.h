#pragma once
// The cannon turns its base and lifts its barrel towards the ground under its target and
// fires balls that plough through every unit in their way. Its skill shortens its reload
// for a while, and takes effect in the reload under way.
#include <optional>

#include "game/towers/Tower.h"

namespace rollway {

class Cannon : public Tower {
    ROLLWAY_COMPONENT(Cannon)
    template <class V> void Reflect(V& v) {
        Tower::Reflect(v);
        v("_launchPoint", _launchPoint);
        v("_shootEffect", _shootEffect);
        v("_projectileTorque", _projectileTorque);
        v("_shootPower", _shootPower);
        v("_enemyTrackingSpeed", _enemyTrackingSpeed);
        v("_angleDifferenceToShoot", _angleDifferenceToShoot);
        v("_axis", _axis);
        v("_barrel", _barrel);
        v("_reloadingMult", _reloadingMult);
    }
    // A TerrainLevel cannon aims its balls at this height.
    static constexpr float kTerrainAimHeight = 0.3f;

    float CurrentReloadingTime() const { return _currentReloadingTime; }

    void Awake() override;

    Ref<SceneObject> _launchPoint;
    Ref<ParticleSystem> _shootEffect;
    float _projectileTorque = 50.0f;
    float _shootPower = 25.0f;
    float _enemyTrackingSpeed = 7.0f;
    float _angleDifferenceToShoot = 5.0f;
    Ref<SceneObject> _axis;
    Ref<SceneObject> _barrel;
    float _reloadingMult = 0.5f;

protected:
    void SkillLogic() override;
    void Initialize() override { _currentReloadingTime = _reloadingTime; }
    void EnemyTracking() override;
    Routine Shooting() override;

private:
    Routine SkillBuff();
    void Fire();

    Vector3 _previousTargetPosition{};
    float _currentReloadingTime = 0.0f;
    std::optional<CustomCoroutine<>> _skillBuff;
};

}  // namespace rollway
