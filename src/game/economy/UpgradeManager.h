#pragma once
// The level-start set-up of the player's stats from the saved record (money, hit points,
// drawing budget), and the three permanent upgrades the player may buy before the first
// tap: more hit points, a larger drawing budget and more tower damage. Every buy writes
// the grade owned to the saved record and saves it, bought or not. The upgrades are not
// offered in the first level. Towers read the bought damage grade through
// TowerDamageFactor when they start, which is always after the last purchase.
#include <vector>

#include "game/economy/UpgradeElement.h"
#include "platform/Event.h"
#include "platform/Ref.h"
#include "platform/Reflect.h"
#include "platform/Scene.h"

namespace rollway {

class ClipCostHandler;
class PlayerHitPoints;
class PlayerMoney;
class PlayerStat;

class UpgradeManager : public Component {
    ROLLWAY_COMPONENT(UpgradeManager)
    static inline Ref<UpgradeManager> Instance;

    template <class V> void Reflect(V& v) {
        v("_health", _health);
        v("_pathLength", _pathLength);
        v("_towerDamage", _towerDamage);
    }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The three buy buttons' clicks (wired in the level data).
    void UpgradeHealth();
    void UpgradePathLength();
    void UpgradeTowerDamage();

    // The first tap: nothing more is sold in this level.
    void OnTowersRollingStarted();

    // What the owned tower-damage grade multiplies every tower damage by; x1 at grade 0,
    // without a ladder, and before the level-start set-up.
    float TowerDamageFactor() const;

    Ref<UpgradeElement> _health;
    Ref<UpgradeElement> _pathLength;
    Ref<UpgradeElement> _towerDamage;

private:
    void InitStats();
    // Sells the element's next grade if it is on offer and paid for, and sets the stat
    // (when there is one) to the new grade's value.
    void UpgradeStat(PlayerStat* stat, UpgradeElement* element);
    void MarkElementsIfMoneyNotEnough();

    Ref<PlayerMoney> _playerMoney;
    Ref<PlayerHitPoints> _playerHitPoints;
    Ref<ClipCostHandler> _paintCost;
    std::vector<int> _towerDamageValues;  // the tower-damage ladder's values, taken at set-up
    ScopedConnection _towersRollingStarted;
};

}  // namespace rollway
