/*
 * Turns a game moment into a preset name, taken from the assigned settings or else from built-in
 * defaults, and plays the preset of that name.
 */
#include "game/services/HapticManager.h"

#include "platform/Haptics.h"
#include "platform/Log.h"

namespace rollway {

void HapticManager::Awake() { Instance = this; }

void HapticManager::Play(VibroImpact impact) {
    // Built on the first call and kept, so s can refer to it for as long as needed.
    static const HapticSettings kDefaults;
    const HapticSettings& s = _settings ? *_settings : kDefaults;
    const std::string* kind = nullptr;
    switch (impact) {
        case VibroImpact::Roll: kind = &s.RollImpact; break;
        case VibroImpact::Reroll: kind = &s.RerollImpact; break;
        case VibroImpact::TowerSelector: kind = &s.TowerSelectorImpact; break;
        case VibroImpact::TowerSkillActivation: kind = &s.TowerSkillActivationImpact; break;
        case VibroImpact::TowerSkillCharged: kind = &s.TowerSkillChargedImpact; break;
        case VibroImpact::TapOnEnemy: kind = &s.TapOnEnemyImpact; break;
    }
    // A value outside the enum matches no case and plays nothing, without a log line.
    if (!kind) return;
    if (auto preset = Haptics::StandardPreset(*kind)) Haptics::PlayPreset(*preset);
    else Log("Unknown haptic preset \"" + *kind + "\"");
}

}  // namespace rollway
