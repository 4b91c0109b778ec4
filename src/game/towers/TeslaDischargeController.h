#pragma once
// The tesla's lightning: a discharge strikes the target, then jumps, one unit at a time
// after a short delay, to the nearest unit within reach that this discharge has not
// struck yet. Every jump deals the full damage and counts as a hit for the tower.
#include <vector>

#include "game/towers/Tower.h"
#include "game/units/AimPoints.h"
#include "platform/Physics.h"

namespace rollway {

class TeslaDischargeController : public Component {
    ROLLWAY_COMPONENT(TeslaDischargeController)
    template <class V> void Reflect(V& v) {
        v("_enemyLayer", _enemyLayer);
        v("_chainLength", _chainLength);
        v("_chainRadius", _chainRadius);
        v("_chainDelay", _chainDelay);
    }
    static constexpr int kJumpBodies = 5;

    void Initialize(Tower* parentTower, int damage, int chainLength, float chainRadius, float chainDelay);
    void Discharge(const Vector3& launchPoint, Unit* target, AimPointTypes aimPointType);
    // The nearest unit around origin not struck by this discharge, or none.
    Unit* GetClosestEnemy(const Vector3& origin);

    const std::vector<Ref<SceneObject>>& HittedEnemies() const { return _hittedEnemies; }
    int DamagePerStrike() const { return _damage; }

    void Awake() override;

    int _enemyLayer = 0;
    int _chainLength = 4;
    float _chainRadius = 3.0f;
    float _chainDelay = 0.1f;

private:
    void EnableEffect(const Vector3& from, const Vector3& to, bool chainOrigin);
    Routine ChainReaction();
    Transform* AimPointOf(Unit& unit) const;

    Ref<Tower> _parentTower;
    int _damage = 0;
    Collider* _enemiesInRange[kJumpBodies] = {};
    std::vector<Ref<SceneObject>> _hittedEnemies;
    AimPointTypes _aimPointType = AimPointTypes::Hips;
    Ref<SceneObject> _previousAimPoint;
};

// Shows a bolt from one point to another: a hit flash at the end, and the stretched bolt
// itself; with chainOrigin also a discharge flash at the start. Shared with the lightning
// skill's forks.
void ShowTeslaBolt(const Vector3& from, const Vector3& to, bool chainOrigin);

}  // namespace rollway
