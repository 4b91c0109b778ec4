/*
 * Turns an owned damage grade into a multiplier and applies it to designer damages. The overload
 * without arguments asks the upgrade manager, which passes its ladder values and grade to the span
 * version.
 */
#include "game/economy/TowerDamage.h"

#include <algorithm>

#include "game/economy/UpgradeManager.h"
#include "platform/Math.h"

namespace rollway {

float TowerDamageFactor(std::span<const int> ladderValues, int grade) {
    if (ladderValues.empty() || grade <= 0) return 1.0f;
    const int last = static_cast<int>(ladderValues.size()) - 1;
    const int value = ladderValues[static_cast<size_t>(std::min(grade, last))];
    const int base = ladderValues[0];
    // Values 10, 12, 15 at grade 2 give 15 / 10 = 1.5; in the percent form below, values 0, 20, 50
    // give 150 / 100 = 1.5.
    if (base > 0) return static_cast<float>(value) / static_cast<float>(base);
    return (100.0f + static_cast<float>(value)) / 100.0f;
}

float TowerDamageFactor() {
    const UpgradeManager* upgrades = UpgradeManager::Instance.Get();
    return upgrades ? upgrades->TowerDamageFactor() : 1.0f;
}

int ScaledTowerDamage(int templateDamage, float factor) {
    if (templateDamage < 1) return templateDamage;
    const float scaled = static_cast<float>(templateDamage) * factor;
    // Damage 3 at factor 1.25 is 3.75 and becomes 3; damage 1 at factor 0.5 would truncate to 0
    // and is lifted to 1.
    return std::max(1, TruncToInt32(scaled));
}

}  // namespace rollway
