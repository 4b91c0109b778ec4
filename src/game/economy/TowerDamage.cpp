#include "game/economy/TowerDamage.h"

#include <algorithm>
#include <utility>

#include "game/progress/GameProgressManager.h"
#include "platform/Math.h"

namespace rollway {

namespace {
std::vector<int>& LadderInForce() {
    static std::vector<int> ladder;
    return ladder;
}
}  // namespace

float TowerDamageFactor(std::span<const int> ladderValues, int grade) {
    if (ladderValues.empty() || grade <= 0) return 1.0f;
    const int last = static_cast<int>(ladderValues.size()) - 1;
    const int value = ladderValues[static_cast<size_t>(std::min(grade, last))];
    const int base = ladderValues[0];
    if (base > 0) return static_cast<float>(value) / static_cast<float>(base);
    return (100.0f + static_cast<float>(value)) / 100.0f;
}

float TowerDamageFactor() {
    const GameProgressManager* progress = GameProgressManager::Instance.Get();
    if (!progress) return 1.0f;
    return TowerDamageFactor(LadderInForce(), progress->PlayerData().TowerDamageGradeLevel);
}

void SetTowerDamageLadder(std::vector<int> values) { LadderInForce() = std::move(values); }

const std::vector<int>& TowerDamageLadder() { return LadderInForce(); }

int ScaledTowerDamage(int templateDamage, float factor) {
    if (templateDamage < 1) return templateDamage;
    const float scaled = static_cast<float>(templateDamage) * factor;
    return std::max(1, TruncToInt32(scaled));
}

}  // namespace rollway
