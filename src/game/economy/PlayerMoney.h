#pragma once
// The player's money. It persists across levels through the progress store: every change
// is written to the stored record, and the code that caused the change saves it. Each
// level end pays a reward from the money table, for the level that was just played.
#include "game/economy/Grades.h"
#include "game/economy/PlayerStat.h"
#include "platform/Event.h"
#include "platform/Ref.h"
#include "platform/Reflect.h"

namespace rollway {

class MenuManager;
class UnitsManager;
class WalletUI;

class PlayerMoney : public PlayerStat {
    ROLLWAY_COMPONENT(PlayerMoney)
    template <class V> void Reflect(V& v) {
        PlayerStat::Reflect(v);
        v("_rewardGrades", _rewardGrades);
    }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // A new player's money; also becomes the current money.
    int GetStartValue();
    // Sets the money without touching the wallet.
    void InitValue(int value) override;
    // Shows the wallet from the last shown amount and marks the stored money as shown.
    void InitWallet(int lastValue);
    void SubtractMoney(int value);

    void OnVictory();
    void OnDefeat();

    // The reward a victory in this level pays (0 without a table).
    int VictoryReward(int level) const;
    // The share of it a defeat pays, by the units killed out of the wave.
    int DefeatReward(int level, int killedUnits, int originUnits) const;
    // The level the end-of-level reward is for, taken when the level started.
    int RewardLevel() const { return _rewardLevel; }

    Asset<MoneyRewardGrades> _rewardGrades;

private:
    void PayReward(int reward);

    Ref<UnitsManager> _unitsManager;
    Ref<WalletUI> _walletUI;
    Ref<MenuManager> _menuManager;
    int _rewardLevel = 0;  // 0: no level manager, so no reward
    ScopedConnection _victory;
    ScopedConnection _defeat;
};

}  // namespace rollway
