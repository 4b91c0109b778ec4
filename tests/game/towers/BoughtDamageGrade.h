#pragma once
// The player buys grades of a tower-damage ladder of [100, 150] through an upgrade manager
// as the level scenes hold one: with grade 1 bought, towers and skills that start
// afterwards deal half as much again. Construct it before the towers: it runs one frame
// of the world so that the manager starts, then pays for the grades.
#include <gtest/gtest.h>

#include <memory>

#include "engine/scene/World.h"
#include "game/economy/Grades.h"
#include "game/economy/PlayerMoney.h"
#include "game/economy/UpgradeElement.h"
#include "game/economy/UpgradeManager.h"
#include "game/progress/GameProgressManager.h"
#include "support/TempDataFolder.h"

namespace rollway::towerkit {

class BoughtDamageGrade {
public:
    explicit BoughtDamageGrade(World& world, int grades = 1) {
        CreateObject("Progress").AddComponent<GameProgressManager>();
        PlayerMoney& money = CreateObject("Money").AddComponent<PlayerMoney>();
        // A new player's money: enough for the grade.
        money._rewardGrades = Asset<MoneyRewardGrades>(std::make_shared<const MoneyRewardGrades>(MoneyRewardGrades{{100}}));
        UpgradeElement& element = CreateObject("Tower Damage Upgrade").AddComponent<UpgradeElement>();
        element._preset = Asset<GradesPreset>(std::make_shared<const GradesPreset>(GradesPreset{{{0, 100}, {40, 150}}}));
        manager = &CreateObject("Upgrades").AddComponent<UpgradeManager>();
        manager->_towerDamage = &element;
        world.Frame(1.0f / 60.0f);
        for (int i = 0; i < grades; ++i) manager->UpgradeTowerDamage();
        EXPECT_EQ(element.Level(), grades) << "the grades were not bought";
    }

    UpgradeManager* manager = nullptr;

private:
    testing_support::TempDataFolder folder_;
};

}  // namespace rollway::towerkit
