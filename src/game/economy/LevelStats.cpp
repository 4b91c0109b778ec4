/*
 * Fills the player's stats at level start. Start takes one record, the saved one or a fresh one
 * holding the start money, hands it to the progress manager, then feeds it to money, hit points
 * and drawing budget. Saved grades become values through the ladders, and a stat object missing
 * from the scene is skipped.
 */
#include "game/economy/LevelStats.h"

#include <algorithm>
#include <vector>

#include "game/economy/PlayerHitPoints.h"
#include "game/economy/PlayerMoney.h"
#include "game/economy/TowerDamage.h"
#include "game/progress/GameProgressManager.h"
#include "game/terrain/ClipCostHandler.h"

namespace rollway {

void LevelStats::Start() { InitStats(); }

int LevelStats::GradeValue(const Asset<GradesPreset>& ladder, int grade, int fallback) {
    // The empty check comes first because the clamp needs last to be at least 0. With values 100,
    // 120, 150, grade 7 gives 150 and grade -1 gives 100.
    if (!ladder || ladder->Grades.empty()) return fallback;
    const int last = static_cast<int>(ladder->Grades.size()) - 1;
    return ladder->Grades[static_cast<size_t>(std::clamp(grade, 0, last))].Value;
}

void LevelStats::InitStats() {
    PlayerMoney* money = FindObjectOfType<PlayerMoney>();
    PlayerHitPoints* hitPoints = FindObjectOfType<PlayerHitPoints>();
    ClipCostHandler* budget = FindObjectOfType<ClipCostHandler>();
    GameProgressManager* progress = GameProgressManager::Instance.Get();

    JsonPlayerData record;
    if (progress && progress->HasPlayerSave()) {
        record = progress->PlayerData();
    } else {
        record.CurrentMoney = money ? money->GetStartValue() : 0;
    }
    // Must precede InitWallet, which marks and saves the progress manager's own record.
    if (progress) progress->AssignPlayerData(record);

    if (money) {
        money->InitValue(record.CurrentMoney);
        // Marks the money shown and saves, so a new player's file exists from now on.
        money->InitWallet(record.LastMoney);
    }
    if (hitPoints)
        hitPoints->InitValue(GradeValue(_health, record.HitPointsGradeLevel, hitPoints->Value()));
    if (budget)
        budget->InitValue(GradeValue(_pathLength, record.DrawPointsGradeLevel, budget->MaxPoints()));

    // The towers read their damage factor from this ladder and the saved grade.
    std::vector<int> damage;
    if (_towerDamage)
        for (const Grade& g : _towerDamage->Grades) damage.push_back(g.Value);
    SetTowerDamageLadder(std::move(damage));
}

}  // namespace rollway
