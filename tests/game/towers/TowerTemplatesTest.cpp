// The catapult and mortar as the level data builds them: their templates, their
// projectile and effect pools, and a few units walking past them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "TemplateTestKit.h"
#include "engine/navigation/SceneMeshCollector.h"
#include "game/towers/Catapult.h"
#include "game/towers/CatapultProjectile.h"
#include "game/towers/Mortar.h"
#include "game/towers/MortarProjectile.h"
#include "game/towers/RadiusVisualizer.h"
#include "platform/Files.h"
#include "platform/Log.h"

using namespace rollway;
using namespace rollway::towerkit;

namespace {

class TowerTemplatesTest : public TemplateWorldTest {
protected:
    // The pools of the level's tower template wired into a pool manager, as the level scene does.
    void PlacePools() {
        PoolManager& manager = WireTowerPools();
        ASSERT_TRUE(manager._catapultProjectilesPool && manager._mortarProjectilesPool &&
                    manager._catapultProjectileHitEffectsPool && manager._mortarProjectileHitEffectsPool);
        poolManager = &manager;
    }
};

TEST_F(TowerTemplatesTest, TowersArePlacedWithTheirDisplaysSizedToTheirReach) {
    for (const char* file : {"templates/towers/catapult.template.json", "templates/towers/mortar.template.json"}) {
        SCOPED_TRACE(file);
        SceneObject& o = Place(file, {3, 0, 4});
        Tower* tower = o.GetComponent<Tower>();
        ASSERT_NE(tower, nullptr);
        ASSERT_NE(tower->_attackRangeCollider.Get(), nullptr);
        EXPECT_EQ(tower->_attackRangeCollider->_radius, tower->AttackRadius());
        ASSERT_NE(tower->_radiusVisualizer.Get(), nullptr);
        EXPECT_EQ(tower->_radiusVisualizer->_previousRadius, tower->AttackRadius());
        const float k = 1.65f * tower->AttackRadius() / 4.0f;
        EXPECT_FLOAT_EQ(tower->_radiusVisualizer->_rangeSprite->GetTransform().LocalScale().x, k);
        EXPECT_NE(tower->_progressBar.Get(), nullptr);
        EXPECT_NE(tower->_chargedEffect.Get(), nullptr);
        EXPECT_NE(o.GetComponentInChildren<TowerEnemyDetecter>()->_tower.Get(), nullptr);
        Frames(1);
        EXPECT_FLOAT_EQ(tower->_radiusVisualizer->GetTransform().Position().y, 0.1f);
    }
}

TEST_F(TowerTemplatesTest, PoolsStartWithInactiveCopiesReadyToHandOut) {
    PlacePools();
    Frames(1);
    for (const auto* pool : {poolManager->_catapultProjectilesPool.Get(), poolManager->_mortarProjectilesPool.Get()}) {
        EXPECT_EQ(pool->_objects.size(), 6u);
        for (const auto& p : pool->_objects) EXPECT_FALSE(p->Object().ActiveSelf());
    }
    EXPECT_NE(dynamic_cast<CatapultProjectile*>(poolManager->GetCatapultProjectile()), nullptr);
    EXPECT_NE(dynamic_cast<MortarProjectile*>(poolManager->GetMortarProjectile()), nullptr);
    EXPECT_EQ(poolManager->_catapultProjectileHitEffectsPool->_objects.size(), 6u);
}

// Nothing on the tower itself deflects what it fires: the first stone and the first shell
// come down where the target stood.
// A tower turns and swings its parts as it aims and fires; none of them may shape the
// walkable ground, or a road's check would depend on the pose a tower was caught in.
TEST_F(TowerTemplatesTest, NoTowerModelShapesTheNavigationMesh) {
    std::vector<Vector3> vertices;
    std::vector<uint32_t> indices;
    const int before = nav::CollectSceneMeshes(-1, vertices, indices);
    for (const char* kind : {"cannon", "ballista", "catapult", "flamethrower", "mortar", "tesla"}) {
        SCOPED_TRACE(kind);
        Place(std::string("templates/towers/") + kind + ".template.json", {3, 0, 4});
        EXPECT_EQ(nav::CollectSceneMeshes(-1, vertices, indices), before);
    }
}

TEST_F(TowerTemplatesTest, FirstShotsComeDownOnTheTarget) {
    PlacePools();
    SceneObject& ground = CreateObject("Road");
    ground.GetTransform().SetPosition({0, -0.7f, 0});
    ground.AddComponent<BoxCollider>()._size = {40, 0.1f, 40};
    struct Case {
        const char* file;
        Vector3 unit;
        const char* pool;
    } cases[] = {
        {"templates/towers/catapult.template.json", {2.0f, -0.65f, 2.6f}, "stones"},
        {"templates/towers/catapult.template.json", {0.0f, -0.65f, -1.5f}, "stones"},
        {"templates/towers/mortar.template.json", {-3.0f, -0.65f, 2.5f}, "shells"},
        {"templates/towers/mortar.template.json", {1.2f, -0.65f, 1.4f}, "shells"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.file << " at " << c.unit.x << ", " << c.unit.z);
        SceneObject& tower = Place(c.file, {});
        Unit& unit = MakeUnit("Unit", c.unit, 1000);
        const auto& pool = std::string(c.pool) == "stones" ? poolManager->_catapultProjectilesPool
                                                           : poolManager->_mortarProjectilesPool;
        const TowerProjectile* flying = nullptr;
        Vector3 last{};
        for (int frame = 0; frame < 600; ++frame) {
            Frames(1);
            if (!flying)
                for (const auto& p : pool->_objects)
                    if (p->Object().ActiveSelf()) flying = p.Get();
            if (!flying) continue;
            if (!flying->Object().ActiveSelf()) break;
            last = flying->GetTransform().Position();
        }
        ASSERT_NE(flying, nullptr);
        EXPECT_FALSE(flying->Object().ActiveSelf()) << "it burst";
        const Vector3 aim = unit.AimPoints()->GetAimPoint(AimPointTypes::Hips).Position();
        EXPECT_LT(Vector2::Distance({last.x, last.z}, {aim.x, aim.z}), 0.6f);
        Destroy(tower);
        Destroy(unit.Object());
        Frames(200);  // what is still flying lands
    }
}

// How a level scene hands the tower pools to the pool manager of the units' template.
TEST_F(TowerTemplatesTest, LevelSceneWiresTheTowerPoolsIntoThePoolManager) {
    const std::optional<std::string> folder = MakeUniqueFolder("rollway-tower-pools-");
    ASSERT_TRUE(folder);
    const std::string file = *folder + "/wiring.scene.json";
    std::ofstream(file) << R"({ "scene": "Wiring", "objects": [
        { "template": "templates/level_tower_pools.template.json" },
        { "template": "templates/level_units.template.json", "overrides": { "Pools#PoolManager": {
            "_catapultProjectilesPool": { "ref": "Tower Pools/Catapult Stones#TowerProjectilePool" },
            "_mortarProjectilesPool": { "ref": "Tower Pools/Mortar Shells#TowerProjectilePool" },
            "_catapultProjectileHitEffectsPool": { "ref": "Tower Pools/Catapult Hit Effects#EffectsPool" },
            "_mortarProjectileHitEffectsPool": { "ref": "Tower Pools/Mortar Hit Effects#EffectsPool" } } } } ] })";
    std::string error;
    {
        ScopedLogCapture quiet;  // the units' spawner has no road here
        ASSERT_TRUE(loader.BuildScene(file, world.ActiveScene(), error)) << error;
        Frames(1);
    }
    std::filesystem::remove_all(*folder);
    PoolManager* manager = PoolManager::Instance.Get();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->_catapultProjectilesPool->Name(), "Catapult Stones");
    EXPECT_EQ(manager->_mortarProjectilesPool->Name(), "Mortar Shells");
    EXPECT_EQ(manager->_catapultProjectileHitEffectsPool->Name(), "Catapult Hit Effects");
    EXPECT_EQ(manager->_mortarProjectileHitEffectsPool->Name(), "Mortar Hit Effects");
    EXPECT_NE(dynamic_cast<CatapultProjectile*>(manager->GetCatapultProjectile()), nullptr);
    EXPECT_TRUE(manager->_smallUnitsPool) << "the units' own pools stay wired";
}

// A catapult and a mortar on either side of a road, units walking down it: both hit,
// both charge, and a tap fires each skill.
TEST_F(TowerTemplatesTest, TowersBesideARoadHurtWalkingUnitsAndFireTheirSkills) {
    PlacePools();
    SceneObject& ground = CreateObject("Road");
    ground.GetTransform().SetPosition({0, -0.7f, 0});
    ground.AddComponent<BoxCollider>()._size = {40, 0.1f, 40};
    Catapult& catapult = *Place("templates/towers/catapult.template.json", {-2.5f, 0, 0}).GetComponent<Catapult>();
    Mortar& mortar = *Place("templates/towers/mortar.template.json", {2.5f, 0, 0}).GetComponent<Mortar>();
    catapult._unitHitImpact = 0.25f;  // a short wave charges them
    mortar._unitHitImpact = 0.25f;

    std::vector<Unit*> units;
    for (int i = 0; i < 6; ++i) units.push_back(&MakeUnit("Unit " + std::to_string(i), {0, -0.65f, 8.0f + 1.5f * static_cast<float>(i)}, 1000));
    bool catapultFired = false, mortarFired = false;
    for (int frame = 0; frame < 2500 && !(catapultFired && mortarFired); ++frame) {
        for (Unit* u : units) {
            Vector3 p = u->GetTransform().Position();
            p.z -= 0.8f * kFrame;  // down the road, then back to its start
            if (p.z < -8.0f) p.z += 16.0f;
            u->GetTransform().SetPosition(p);
        }
        Frames(1);
        if (!catapultFired && catapult.SkillIsReady()) {
            catapult.EnableSkill();
            catapultFired = catapult.SkillInProcess();
        }
        if (!mortarFired && mortar.SkillIsReady()) {
            mortar.EnableSkill();
            mortarFired = mortar.SkillInProcess();
        }
    }
    EXPECT_TRUE(catapultFired);
    EXPECT_TRUE(mortarFired);
    int hurt = 0;
    for (Unit* u : units) hurt += u->CurrentHitPoints() < 1000 ? 1 : 0;
    EXPECT_GE(hurt, 3);
    Frames(static_cast<int>(catapult._skillDuration / kFrame) + 10);  // the skills play out
    EXPECT_FALSE(catapult.SkillInProcess());
    EXPECT_FALSE(mortar.SkillInProcess());
}

}  // namespace
