#pragma once
// The saved records. Members are written in this order, indented, by their field names.

namespace rollway {

struct JsonPlayerData {
    JsonPlayerData() = default;
    JsonPlayerData(int money, int hitPointsGradeLevel, int drawPointsGradeLevel, int towerDamageGradeLevel)
        : CurrentMoney(money),
          HitPointsGradeLevel(hitPointsGradeLevel),
          DrawPointsGradeLevel(drawPointsGradeLevel),
          TowerDamageGradeLevel(towerDamageGradeLevel) {}

    int CurrentMoney = 0;
    int LastMoney = 0;          // what the wallet showed last; the next count-up starts here
    bool MoneyAccrued = false;  // false after a reward the wallet has not counted up yet
    int HitPointsGradeLevel = 0;
    int DrawPointsGradeLevel = 0;
    int TowerDamageGradeLevel = 0;

    template <class V> void Reflect(V& v) {
        v("CurrentMoney", CurrentMoney);
        v("LastMoney", LastMoney);
        v("MoneyAccrued", MoneyAccrued);
        v("HitPointsGradeLevel", HitPointsGradeLevel);
        v("DrawPointsGradeLevel", DrawPointsGradeLevel);
        v("TowerDamageGradeLevel", TowerDamageGradeLevel);
    }
};

struct JsonTutorialData {
    bool FirstDrawPassed = false;
    bool FirstTowerSkillPassed = false;
    bool FirstTowerSwitchPassed = false;

    template <class V> void Reflect(V& v) {
        v("FirstDrawPassed", FirstDrawPassed);
        v("FirstTowerSkillPassed", FirstTowerSkillPassed);
        v("FirstTowerSwitchPassed", FirstTowerSwitchPassed);
    }
};

}  // namespace rollway
