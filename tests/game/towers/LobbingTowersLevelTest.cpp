// The first level played headless with a catapult and a mortar placed beside the road
// (the dice are off): the road is carved by finger, the wave walks it, the towers kill
// units with the level's own pools, charge their skills, and a tap fires each skill.
#include <gtest/gtest.h>

#include <string>

#include "engine/app/EngineComponents.h"
#include "engine/data/SceneLoader.h"
#include "engine/input/InputState.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/World.h"
#include "engine/services/RunReportData.h"
#include "engine/ui/EventSystemDispatch.h"
#include "game/GameComponents.h"
#include "game/core/GameStatesManager.h"
#include "game/core/PoolManager.h"
#include "game/towers/Catapult.h"
#include "game/towers/Mortar.h"
#include "game/units/UnitSpawner.h"
#include "game/units/UnitsManager.h"
#include "platform/Random.h"
#include "platform/Rendering.h"
#include "platform/UI.h"
#include "support/LevelSession.h"

namespace rollway {
namespace {

class LobbingTowersLevelTest : public testing_support::LevelSession {
protected:
    void SetUp() override {
        OpenLevel(1, 11, Dice::Off);
        if (HasFatalFailure()) return;
        hub = GameStatesManager::Instance.Get();
        manager = FindObjectOfType<UnitsManager>();
        ASSERT_TRUE(hub && manager && PoolManager::Instance);
    }

    GameStatesManager* hub = nullptr;
    UnitsManager* manager = nullptr;
};

TEST_F(LobbingTowersLevelTest, CatapultAndMortarBesideTheRoadKillUnitsAndFireTheirSkills) {
    Tap(Vector2{540.0f, 960.0f});
    ASSERT_EQ(hub->Stage(), LevelStages::TowersRolling);
    Catapult& catapult = *PlaceTemplate("templates/towers/catapult.template.json", {2.0f, 0.0f, 9.0f}).GetComponent<Catapult>();
    Mortar& mortar = *PlaceTemplate("templates/towers/mortar.template.json", {7.0f, 0.0f, 5.0f}).GetComponent<Mortar>();
    catapult._unitHitImpact = 0.2f;  // a first level's few units charge them
    mortar._unitHitImpact = 0.2f;
    hub->CallTowersSpawned();
    Frame();

    ASSERT_NO_FATAL_FAILURE(CarveMiddleRoadAndStartTheWave());

    bool ended = false;
    hub->Victory.Subscribe([&] { ended = true; });
    hub->Defeat.Subscribe([&] { ended = true; });
    bool catapultSkill = false, mortarSkill = false;
    for (int frame = 0; frame < 60 * 150 && !ended; ++frame) {
        Frame();
        // A finger resting on a tower fires its skill as soon as it is ready.
        if (catapult.SkillIsReady() && catapult.CurrentTarget()) {
            catapult.EnableSkill();
            catapultSkill = catapultSkill || catapult.SkillInProcess();
        }
        if (mortar.SkillIsReady() && mortar.CurrentTarget()) {
            mortar.EnableSkill();
            mortarSkill = mortarSkill || mortar.SkillInProcess();
        }
    }
    EXPECT_TRUE(ended) << manager->UnitsOnField() << " units still on the field";
    EXPECT_TRUE(catapultSkill);
    EXPECT_TRUE(mortarSkill);
    const auto& level = app::RunReportData::Instance().levels.back();
    EXPECT_GT(level["units"]["killed"].get<int>(), 0);
    EXPECT_EQ(level["units"]["killed"].get<int>(), manager->KilledUnitsAmount);
}

}  // namespace
}  // namespace rollway
