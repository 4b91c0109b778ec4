/*
 * Keeps the money of the running level and mirrors it into the progress record. Level start needs
 * InitValue and then InitWallet; purchases go through SubtractMoney; victory and defeat events end
 * in PayReward. The record holds both the money owned and the amount last shown, and a reward
 * leaves the two apart until the next InitWallet.
 */
#include "game/economy/PlayerMoney.h"

#include <algorithm>
#include <climits>

#include "game/core/GameStatesManager.h"
#include "game/core/LevelManager.h"
#include "game/progress/GameProgressManager.h"
#include "game/ui/hud/WalletUI.h"
#include "game/ui/menus/MenuManager.h"
#include "game/units/UnitSpawner.h"
#include "game/units/UnitsManager.h"
#include "platform/Math.h"
#include "platform/RunReport.h"

namespace rollway {

namespace {
// The 64-bit argument lets callers add or subtract before the range check; results past either end
// stick at 0 or INT_MAX.
int ClampMoney(long long value) { return static_cast<int>(std::clamp(value, 0LL, static_cast<long long>(INT_MAX))); }
}  // namespace

void PlayerMoney::Awake() {
    _unitsManager = FindObjectOfType<UnitsManager>();
    _walletUI = FindObjectOfType<WalletUI>();
    _menuManager = FindObjectOfType<MenuManager>(true);
}

void PlayerMoney::Start() {
    // The level number advances with a victory; the number taken now is the level being
    // played.
    if (LevelManager* levels = LevelManager::Instance.Get()) _rewardLevel = levels->CurrentLevel();
    if (GameStatesManager* hub = GameStatesManager::Instance.Get()) {
        _victory = hub->Victory.Subscribe([this] { OnVictory(); });
        _defeat = hub->Defeat.Subscribe([this] { OnDefeat(); });
    }
}

void PlayerMoney::OnDestroy() {
    _victory.Disconnect();
    _defeat.Disconnect();
}

// Not a plain getter: it overwrites _currentValue but leaves _maxValue alone, so InitValue must
// follow to set both.
int PlayerMoney::GetStartValue() {
    _currentValue = _rewardGrades && !_rewardGrades->Grades.empty() ? _rewardGrades->Grades[0] : 0;
    return _currentValue;
}

void PlayerMoney::InitValue(int value) {
    PlayerStat::InitValue(value);
    RunReport::SetLevelInt("money.start", value);
    RunReport::SetLevelInt("money.spent", 0);
    RunReport::SetLevelInt("money.reward", 0);
    RunReport::SetLevelInt("money.end", value);
}

// Needs InitValue first, as the wallet is given _currentValue. lastValue must be read before the
// call, because the marking below makes the stored last amount equal to the current one.
void PlayerMoney::InitWallet(int lastValue) {
    if (WalletUI* wallet = _walletUI.Get()) wallet->Initialize(_currentValue, lastValue);
    if (GameProgressManager* progress = GameProgressManager::Instance.Get()) {
        progress->MarkMoneyAccrued();
        progress->SavePlayerData();
    }
}

void PlayerMoney::SubtractMoney(int value) {
    const int before = _currentValue;
    _currentValue = ClampMoney(static_cast<long long>(_currentValue) - value);
    // Counts what was really taken: with 30 held and a value of 50, money drops to 0 and 30 is
    // added, not 50.
    RunReport::AddLevelInt("money.spent", static_cast<long long>(before) - _currentValue);
    if (WalletUI* wallet = _walletUI.Get()) wallet->ChangeValue(_currentValue);
    // The caller saves: it may have more to write first.
    if (GameProgressManager* progress = GameProgressManager::Instance.Get()) progress->WriteMoney(_currentValue, true);
    RunReport::SetLevelInt("money.end", _currentValue);
}

int PlayerMoney::VictoryReward(int level) const {
    if (!_rewardGrades || _rewardGrades->Grades.empty()) return 0;
    const std::vector<int>& grades = _rewardGrades->Grades;
    const int last = static_cast<int>(grades.size()) - 1;
    // A one-entry table holds only the start money: nothing to pay from.
    if (last < 1) return 0;
    // For a table of 100, 50, 80, level 1 pays 50 and levels from 2 up pay 80; the start money in
    // entry 0 is never paid as a reward.
    return grades[static_cast<size_t>(std::clamp(level, 1, last))];
}

int PlayerMoney::DefeatReward(int level, int killedUnits, int originUnits) const {
    if (originUnits <= 0) return 0;
    // Divided as floats, since integer division would give 0 for a partly killed wave. 5 of 8
    // killed with a victory reward of 100 makes 62.5, paid as 62.
    const float share = static_cast<float>(killedUnits) / static_cast<float>(originUnits);
    return TruncToInt32(share * static_cast<float>(VictoryReward(level)));
}

void PlayerMoney::OnVictory() {
    if (_rewardLevel <= 0) return;
    PayReward(VictoryReward(_rewardLevel));
}

void PlayerMoney::OnDefeat() {
    if (_rewardLevel <= 0) return;
    const UnitsManager* units = _unitsManager.Get();
    // Without a units manager the reward is 0, but PayReward still runs, so the money is saved and
    // the report and menu get their figure.
    PayReward(units ? DefeatReward(_rewardLevel, units->KilledUnitsAmount, units->OriginUnitsAmount) : 0);
}

void PlayerMoney::PayReward(int reward) {
    _currentValue = ClampMoney(static_cast<long long>(_currentValue) + reward);
    // Left unshown on purpose: the next level's wallet counts the reward up.
    if (GameProgressManager* progress = GameProgressManager::Instance.Get()) {
        progress->WriteMoney(_currentValue, false);
        progress->SavePlayerData();
    }
    RunReport::SetLevelInt("money.reward", reward);
    RunReport::SetLevelInt("money.end", _currentValue);
    if (MenuManager* menus = _menuManager.Get()) menus->SetReward(reward);
}

}  // namespace rollway
