/*
 * Connects the base tower's hooks to a discharge controller: tracking opens and closes the attack
 * flag, and the shooting routine reads that flag once per reload.
 */
#include "game/towers/Tesla.h"

#include <string>

#include "platform/Log.h"

namespace rollway {

void Tesla::Initialize() {
    if (TeslaDischargeController* discharge = _dischargeController.Get())
        discharge->Initialize(this, _damage, _chainLength, _chainRadius, _chainDelay);
    else LogError("Tesla on '" + Name() + "' has no _dischargeController");
}

void Tesla::EnemyTracking() {
    if (!_target || !TargetInRange()) {
        // This does not stop a waiting routine. If the target is back in range before the reload
        // ends, the same routine carries on, so leaving and returning gains no extra shot.
        _ableToAttack = false;
        return;
    }
    BeginAttack();
}

Routine Tesla::Shooting() {
    while (_ableToAttack) {
        Unit* target = CurrentTarget();
        TeslaDischargeController* discharge = _dischargeController.Get();
        if (target && discharge) {
            const SceneObject* from = _launchPoint.Get();
            discharge->Discharge(from ? from->GetTransform().Position() : GetTransform().Position(), target,
                                 _aimPointType);
        }
        co_await WaitSeconds(_reloadingTime);
    }
}

void Tesla::SkillLogic() {
    if (LightningSkill* skill = _skill.Get()) skill->EnableSkill(CurrentTarget(), _aimPointType);
    else LogError("Tesla on '" + Name() + "' has no _skill");
    // Cleared within the same call, so the skill counts as over once it is launched.
    _skillInProcess = false;
}

}  // namespace rollway
