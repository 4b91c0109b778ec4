// The tower-damage upgrade bought by finger in the first level's scene (opened without a
// level manager, so the upgrades are offered), then each tower kind placed beside the
// road as the level's templates build it: the first hit a unit of the wave takes is the
// kind's template damage scaled by the bought grade's factor (the units are made tough,
// so that no hit is cut short by a death).
#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <string>
#include <unordered_map>

#include "game/core/GameStatesManager.h"
#include "game/core/ObjectsPool.h"
#include "game/economy/TowerDamage.h"
#include "game/economy/UpgradeManager.h"
#include "game/towers/Tower.h"
#include "game/units/UnitSpawner.h"
#include "game/units/UnitsManager.h"
#include "support/LevelSession.h"

namespace rollway {
namespace {

struct KindCase {
    const char* name;
    const char* file;
};
void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

class DamageUpgradeLevelTest : public testing_support::LevelSession, public ::testing::WithParamInterface<KindCase> {
protected:
    void SetUp() override {
        std::ofstream(folder.File("Saved Player Data.json")) << R"({"CurrentMoney": 10000, "LastMoney": 10000, "MoneyAccrued": true})";
        OpenLevel(1, 21, Dice::Off);
        if (HasFatalFailure()) return;
        hub = GameStatesManager::Instance.Get();
        units = FindObjectOfType<UnitsManager>();
        upgrades = UpgradeManager::Instance.Get();
        ASSERT_TRUE(hub && units && upgrades && upgrades->_towerDamage);
    }
    // No hit kills, so each drop in hit points is a whole hit.
    static void MakeEveryUnitTough() {
        for (UnitsPool* pool : FindObjectsOfType<UnitsPool>(true)) {
            if (Unit* tmpl = pool->_template.Get()) tmpl->_hitPoints = 100000;
            for (const Ref<Unit>& unit : pool->_objects)
                if (unit) unit->_hitPoints = 100000;
        }
    }
    // Frames until some unit on the field loses hit points; the loss, or 0 when nothing is
    // hit within a minute of game time.
    int FirstHit() {
        std::unordered_map<const Unit*, int> last;
        for (int frame = 0; frame < 60 * 60; ++frame) {
            Frame();
            for (const Ref<Unit>& ref : units->Units()) {
                const Unit* unit = ref.Get();
                if (!unit || !unit->Object().ActiveInHierarchy()) continue;
                const auto seen = last.find(unit);
                if (seen != last.end() && unit->CurrentHitPoints() < seen->second) return seen->second - unit->CurrentHitPoints();
                last[unit] = unit->CurrentHitPoints();
            }
        }
        return 0;
    }

    GameStatesManager* hub = nullptr;
    UnitsManager* units = nullptr;
    UpgradeManager* upgrades = nullptr;
};

TEST_P(DamageUpgradeLevelTest, TheBoughtGradeRaisesEveryHitOfTheTower) {
    // Two grades: enough for every kind's template damage to come out higher.
    const SceneObject* button = upgrades->_towerDamage->_button.Get();
    ASSERT_NE(button, nullptr);
    for (int i = 0; i < 2; ++i) Tap(button->GetComponent<RectTransform>()->ScreenRectangle().Center());
    ASSERT_EQ(upgrades->_towerDamage->Level(), 2);
    const float factor = upgrades->TowerDamageFactor();
    ASSERT_GT(factor, 1.0f);

    Tap(Vector2{540.0f, 960.0f});
    ASSERT_EQ(hub->Stage(), LevelStages::TowersRolling);
    Tower* tower = PlaceTemplate(GetParam().file, {3.0f, 0.0f, 8.0f}).GetComponent<Tower>();
    ASSERT_NE(tower, nullptr);
    const int templateDamage = tower->_damage;  // the tower has not started yet
    hub->CallTowersSpawned();
    Frame();
    MakeEveryUnitTough();
    ASSERT_NO_FATAL_FAILURE(CarveMiddleRoadAndStartTheWave());

    const int hit = FirstHit();
    const int scaled = ScaledTowerDamage(templateDamage, factor);
    ASSERT_GT(hit, 0) << "no unit was hit";
    ASSERT_GT(scaled, templateDamage) << "the grade does not raise this kind's damage";
    // A ballista's arrows fly side by side and may strike one unit in the same frame: the
    // loss is a whole number of scaled hits, and not of unscaled ones.
    EXPECT_EQ(hit % scaled, 0) << hit << " lost; template damage " << templateDamage << ", factor " << factor;
    EXPECT_NE(hit % templateDamage, 0) << hit << " lost is a whole number of unscaled hits";
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamageUpgradeLevelTest,
                         ::testing::Values(KindCase{"Catapult", "templates/towers/catapult.template.json"},
                                           KindCase{"Mortar", "templates/towers/mortar.template.json"},
                                           KindCase{"Ballista", "templates/towers/ballista.template.json"},
                                           KindCase{"Cannon", "templates/towers/cannon.template.json"},
                                           KindCase{"Flamethrower", "templates/towers/flamethrower.template.json"},
                                           KindCase{"Tesla", "templates/towers/tesla.template.json"}),
                         [](const ::testing::TestParamInfo<KindCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace rollway
