/*
 * Game code reaches the component through Instance, which Awake sets, and passes a VibroImpact to
 * Play. Play picks the matching name from HapticSettings, so the enum, the settings fields and the
 * switch in Play have to be extended together.
 */
#pragma once
// Plays the haptic pattern the designer chose for each game moment.
#include <cstdint>
#include <string>

#include "platform/Reflect.h"
#include "platform/Ref.h"
#include "platform/Scene.h"

namespace rollway {

enum class VibroImpact : int32_t {
    Roll = 0,
    Reroll = 1,
    TowerSelector = 2,
    TowerSkillActivation = 3,
    TowerSkillCharged = 4,
    TapOnEnemy = 5,
};

// One preset kind of the haptics library per moment ("LightImpact", "Success", "None"...).
struct HapticSettings {
    std::string RollImpact = "MediumImpact";
    std::string RerollImpact = "LightImpact";
    std::string TowerSelectorImpact = "Selection";
    std::string TowerSkillActivationImpact = "HeavyImpact";
    std::string TowerSkillChargedImpact = "Success";
    std::string TapOnEnemyImpact = "RigidImpact";

    // Each key is a separate string, so renaming a field does not change the name it is visited
    // under.
    template <class V> void Reflect(V& v) {
        v("RollImpact", RollImpact);
        v("RerollImpact", RerollImpact);
        v("TowerSelectorImpact", TowerSelectorImpact);
        v("TowerSkillActivationImpact", TowerSkillActivationImpact);
        v("TowerSkillChargedImpact", TowerSkillChargedImpact);
        v("TapOnEnemyImpact", TapOnEnemyImpact);
    }
};

class HapticManager : public Component {
    ROLLWAY_COMPONENT(HapticManager)
    static inline Ref<HapticManager> Instance;

    template <class V> void Reflect(V& v) { v("_settings", _settings); }

    void Awake() override;
    void Play(VibroImpact impact);

    // May be empty: Play then uses a HapticSettings with the default names above.
    Asset<HapticSettings> _settings;
};

}  // namespace rollway
