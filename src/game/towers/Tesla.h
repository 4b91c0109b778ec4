#pragma once
// The tesla does not aim: while a unit is in range it discharges into its target every
// reload, and the lightning jumps on from unit to unit. Its skill is the lightning skill.
#include "game/towers/LightningSkill.h"
#include "game/towers/TeslaDischargeController.h"
#include "game/towers/Tower.h"

namespace rollway {

class Tesla : public Tower {
    ROLLWAY_COMPONENT(Tesla)
    template <class V> void Reflect(V& v) {
        Tower::Reflect(v);
        v("_launchPoint", _launchPoint);
        v("_dischargeController", _dischargeController);
        v("_chainLength", _chainLength);
        v("_chainRadius", _chainRadius);
        v("_chainDelay", _chainDelay);
        v("_skill", _skill);
    }

    Ref<SceneObject> _launchPoint;
    Ref<TeslaDischargeController> _dischargeController;
    int _chainLength = 4;
    float _chainRadius = 3.0f;
    float _chainDelay = 0.1f;
    Ref<LightningSkill> _skill;

protected:
    void SkillLogic() override;
    void Initialize() override;
    void EnemyTracking() override;
    Routine Shooting() override;
};

}  // namespace rollway
