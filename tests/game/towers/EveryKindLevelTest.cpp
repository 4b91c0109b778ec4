// Each of the direct-fire, flame and lightning towers played in the first level headless,
// one kind at a time, standing beside the road as the level's templates build it: the
// road is carved by finger, the wave walks it, the tower kills units, and a finger tap on
// the charged tower fires its skill.
#include <gtest/gtest.h>

#include <string>

#include "engine/services/RunReportData.h"
#include "game/autoplay/ScreenTargets.h"
#include "game/core/GameStatesManager.h"
#include "game/towers/Tower.h"
#include "game/units/UnitSpawner.h"
#include "game/units/UnitsManager.h"
#include "platform/Physics.h"
#include "support/LevelSession.h"

namespace rollway {
namespace {

struct KindCase {
    const char* name;
    const char* file;
    int index;  // in the tower list
};

class EveryKindLevelTest : public testing_support::LevelSession, public ::testing::WithParamInterface<KindCase> {
protected:
    void SetUp() override {
        OpenLevel(1, 21, Dice::Off);
        if (HasFatalFailure()) return;
        hub = GameStatesManager::Instance.Get();
        manager = FindObjectOfType<UnitsManager>();
        ASSERT_TRUE(hub && manager);
    }

    GameStatesManager* hub = nullptr;
    UnitsManager* manager = nullptr;
};

TEST_P(EveryKindLevelTest, KillsUnitsOfTheWaveAndFiresItsSkillWhenTapped) {
    const KindCase kind = GetParam();
    Tap(Vector2{540.0f, 960.0f});
    ASSERT_EQ(hub->Stage(), LevelStages::TowersRolling);
    Tower* tower = PlaceTemplate(kind.file, {3.0f, 0.0f, 8.0f}).GetComponent<Tower>();
    ASSERT_NE(tower, nullptr);
    tower->SetTowerIndex(kind.index);
    tower->_unitHitImpact = 0.25f;  // the first level's few units charge it
    hub->CallTowersSpawned();
    Frame();
    ASSERT_NO_FATAL_FAILURE(CarveMiddleRoadAndStartTheWave());

    bool ended = false;
    hub->Victory.Subscribe([&] { ended = true; });
    hub->Defeat.Subscribe([&] { ended = true; });
    const int towerClick = 1 << Layers::NameToLayer("TowerClick");
    int taps = 0;
    for (int frame = 0; frame < 60 * 150 && !ended; ++frame) {
        if (tower->SkillIsReady() && tower->CurrentTarget()) {
            Vector2 at;
            ASSERT_TRUE(autoplay::TowerTapPoint(*tower, towerClick, at)) << kind.name << " has no tap point on screen";
            Tap(at);
            ++taps;
        } else {
            Frame();
        }
    }
    EXPECT_TRUE(ended) << manager->UnitsOnField() << " units still on the field";
    EXPECT_GT(manager->KilledUnitsAmount, 0) << kind.name << " killed nobody";
    const auto& level = app::RunReportData::Instance().levels.back();
    ASSERT_TRUE(level.contains("skills")) << level.dump();
    EXPECT_GT(level["skills"][kind.index].get<int>(), 0) << kind.name << ": " << taps << " taps, none fired a skill";
}

INSTANTIATE_TEST_SUITE_P(Kinds, EveryKindLevelTest,
                         ::testing::Values(KindCase{"Ballista", "templates/towers/ballista.template.json", 2},
                                           KindCase{"Cannon", "templates/towers/cannon.template.json", 3},
                                           KindCase{"Flamethrower", "templates/towers/flamethrower.template.json", 4},
                                           KindCase{"Tesla", "templates/towers/tesla.template.json", 5}),
                         [](const ::testing::TestParamInfo<KindCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace rollway
