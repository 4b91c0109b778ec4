#pragma once
// The flamethrower turns towards its target and, while aligned, shows its flame; every
// damage interval it sweeps a sphere along the flame and burns every unit the sweep
// touches (at most kSweepHits). Its skill lengthens and widens the flame for a while.
// What is shown (flame or pilot flame) follows the alignment; the damage follows the
// attack flag.
#include <optional>

#include "game/towers/EffectControllers.h"
#include "game/towers/Tower.h"

namespace rollway {

class Flamethrower : public Tower {
    ROLLWAY_COMPONENT(Flamethrower)
    template <class V> void Reflect(V& v) {
        Tower::Reflect(v);
        v("_enemyLayer", _enemyLayer);
        v("_damageRadius", _damageRadius);
        v("_damageDelay", _damageDelay);
        v("_enemyTrackingSpeed", _enemyTrackingSpeed);
        v("_angleDifferenceToShoot", _angleDifferenceToShoot);
        v("_axis", _axis);
        v("_barrel", _barrel);
        v("_flameEffect", _flameEffect);
        v("_idleEffect", _idleEffect);
        v("_increasedAttackRange", _increasedAttackRange);
        v("_increasedDamageRadius", _increasedDamageRadius);
        v("_additionalFlameScaleMult", _additionalFlameScaleMult);
    }
    static constexpr int kSweepHits = 10;
    // A TerrainLevel nozzle aims at this height under its target (others at 0).
    static constexpr float kTerrainAimHeight = 0.15f;

    void SetFiringState(bool value);
    bool IsFiring() const { return _isFiring; }
    float CurrentAttackRange() const { return _currentAttackRange; }
    float CurrentDamageRadius() const { return _currentDamageRadius; }
    const Vector3& IncreasedFlameScale() const { return _increasedFlameScale; }
    // One damage pulse: the units the sweep touches are burnt. Returns how many.
    int BurnSweep();

    void Awake() override;

    int _enemyLayer = 0;
    float _damageRadius = 0.6f;
    float _damageDelay = 1.0f;
    float _enemyTrackingSpeed = 5.0f;
    float _angleDifferenceToShoot = 5.0f;
    Ref<SceneObject> _axis;
    Ref<SceneObject> _barrel;
    Ref<FlamethrowerEffectController> _flameEffect;
    Ref<EffectController> _idleEffect;
    float _increasedAttackRange = 6.0f;
    float _increasedDamageRadius = 1.0f;
    float _additionalFlameScaleMult = 1.2f;

protected:
    void SkillLogic() override;
    void Initialize() override;
    void EnemyTracking() override;
    Routine Shooting() override;

private:
    Routine SkillProcessing();

    RaycastHit _hittedEnemies[kSweepHits] = {};
    float _currentAttackRange = 0.0f;
    float _currentDamageRadius = 0.0f;
    Vector3 _defaultFlameScale{1, 1, 1};
    Vector3 _increasedFlameScale{1, 1, 1};
    bool _isFiring = false;
    std::optional<CustomCoroutine<>> _skillProcessing;
};

}  // namespace rollway
