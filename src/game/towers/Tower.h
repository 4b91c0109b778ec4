#pragma once
// The base of every tower kind. A tower holds one target among the units inside its
// detection sphere and keeps it until that unit leaves or is disabled; it attacks while
// the target stands inside its ring-shaped range (never too close, never too far); each
// counted hit charges its skill, which the player fires by tapping the charged tower.
#include <optional>

#include "game/core/CustomCoroutine.h"
#include "game/towers/EffectControllers.h"
#include "game/towers/RadiusVisualizer.h"
#include "game/towers/TowerSkillProgressBar.h"
#include "game/tutorials/SkillHintPointer.h"
#include "game/units/AimPoints.h"
#include "game/units/Unit.h"
#include "platform/Physics.h"
#include "platform/Ref.h"
#include "platform/Scene.h"

namespace rollway {

class Tower : public Component {
    ROLLWAY_COMPONENT(Tower)
    template <class V> void Reflect(V& v) {
        v("_aimPointType", _aimPointType);
        v("_damage", _damage);
        v("_chargedEffect", _chargedEffect);
        v("_progressBar", _progressBar);
        v("_unitHitImpact", _unitHitImpact);
        v("_skillDuration", _skillDuration);
        v("_attackRangeCollider", _attackRangeCollider);
        v("_radiusVisualizer", _radiusVisualizer);
        v("_maxAttackRadius", _maxAttackRadius);
        v("_minAttackRadius", _minAttackRadius);
        v("_reloadingTime", _reloadingTime);
    }

    // The kind's index in the tower list.
    int Index() const { return _index; }
    void SetTowerIndex(int index) { _index = index; }
    float AttackRadius() const { return _maxAttackRadius; }
    bool SkillIsReady() const { return _currentSkillProgress >= 1.0f && !_skillInProcess; }
    Unit* CurrentTarget() const { return _currentTarget.Get(); }
    // Aims at the unit's aim point of this tower's kind; none clears the target.
    void SetCurrentTarget(Unit* unit);
    // The range circle grows or shrinks from the replaced tower's radius to this one's.
    void InitSwappedAttackRadius(float currentAttackRadius);
    // One counted hit of this tower on a unit of that type.
    void IcreaseSkillProgress(UnitType unitType);

    // The kind's operations, in this order.
    // Fires the skill when it is charged, not running and the tower has a target.
    virtual void EnableSkill();
protected:
    // Runs with the skill flag set; clears it when the skill is over.
    virtual void SkillLogic() = 0;
    virtual void Initialize() = 0;
    // Every frame: aims, and decides whether the tower may attack.
    virtual void EnemyTracking() = 0;
    virtual Routine Shooting() = 0;

public:
    float CurrentSkillProgress() const { return _currentSkillProgress; }
    bool SkillInProcess() const { return _skillInProcess; }
    bool AbleToAttack() const { return _ableToAttack; }
    int Damage() const { return _damage; }
    SceneObject* TargetPoint() const { return _target.Get(); }
    bool IsShooting() const { return _shooting && _shooting->IsProcessing(); }

    void Awake() override;
    void Start() override;
    void Update() override { EnemyTracking(); }
    // Kind, place, skill charge and whether it has a target.
    void HashState(StateHasher& hasher) const override;

    AimPointTypes _aimPointType = AimPointTypes::Hips;
    int _damage = 10;
    Ref<EffectController> _chargedEffect;
    Ref<TowerSkillProgressBar> _progressBar;
    float _unitHitImpact = 0.01f;
    float _skillDuration = 0.5f;
    Ref<SphereCollider> _attackRangeCollider;
    Ref<RadiusVisualizer> _radiusVisualizer;
    float _maxAttackRadius = 4.0f;
    float _minAttackRadius = 1.0f;
    float _reloadingTime = 2.0f;

protected:
    // Whether the target stands strictly inside the ring, measured across the ground.
    bool TargetInRange() const;
    // Where a point lies between the inner (0) and the outer (1) radius, not clamped.
    float DistanceRatio(const Vector3& point) const;
    // Sets the attack flag and starts shooting unless the routine already runs.
    void BeginAttack();
    // Position of the aim point; the target is present.
    Vector3 TargetPosition() const { return _target->GetTransform().Position(); }

    int _index = 0;
    Ref<Unit> _currentTarget;
    float _currentSkillProgress = 0.0f;
    Ref<SceneObject> _target;
    bool _ableToAttack = false;
    bool _skillInProcess = false;
    std::optional<CustomCoroutine<>> _shooting;
    std::optional<CustomCoroutine<>> _showingTutorial;
    Ref<SkillHintPointer> _currentSkillHint;

private:
    Routine ShowingTutorial();
    // Whether the player has already fired a skill once (no progress store: yes).
    static bool FirstTowerSkillPassed();
};

}  // namespace rollway
