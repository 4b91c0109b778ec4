// The ballista and the cannon as the level data builds them, placed beside the road of
// the first level: what they fire flies through units, hurts them and ends on the ground;
// their skills fire; and everything they show comes from the level's pools.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/app/EngineComponents.h"
#include "engine/data/SceneLoader.h"
#include "game/GameComponents.h"
#include "game/core/GameStatesManager.h"
#include "game/core/ObjectsPool.h"
#include "game/core/PoolManager.h"
#include "game/towers/ArrowProjectile.h"
#include "game/towers/ArrowsRainSkill.h"
#include "game/towers/Ballista.h"
#include "game/towers/BowAnimator.h"
#include "game/towers/Cannon.h"
#include "game/towers/CannonProjectile.h"
#include "game/towers/EffectLifetime.h"
#include "game/units/UnitSpawner.h"
#include "game/units/UnitsManager.h"
#include "game/ui/presentation/ScaleController.h"
#include "platform/Physics.h"
#include "platform/Rendering.h"
#include "support/LevelSession.h"

namespace rollway {
namespace {

class BallistaCannonTemplatesTest : public testing_support::LevelSession {
protected:
    void SetUp() override {
        OpenLevel(1, 11, Dice::Off);
        if (HasFatalFailure()) return;
        hub = GameStatesManager::Instance.Get();
        manager = FindObjectOfType<UnitsManager>();
        pools = PoolManager::Instance.Get();
        ASSERT_TRUE(hub && manager && pools);
        ASSERT_TRUE(pools->_arrowProjectilesPool && pools->_cannonProjectilesPool &&
                    pools->_cannonProjectileHitEffectsPool);
    }


    GameStatesManager* hub = nullptr;
    UnitsManager* manager = nullptr;
    PoolManager* pools = nullptr;
};

// What a projectile template must be to fly through units and stop on the ground: a solid
// body that meets only the ground, and a trigger child that meets only the units' catchers.
void ExpectPiercingBody(const TowerProjectile& p) {
    const SceneObject& o = p.Object();
    EXPECT_EQ(o.Layer(), Layers::NameToLayer("PiercingProjectiles"));
    EXPECT_EQ(p._collidableLayers, Layers::Mask({"Default", "TerrainBlocks", "Obstacle"}));
    const Collider* body = o.GetComponent<Collider>();
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->IsTrigger());
    ASSERT_NE(p._rigidbody.Get(), nullptr);
    EXPECT_TRUE(p._rigidbody->_continuous);
    const Transform* sensor = o.GetTransform().Find("Sensor");
    ASSERT_NE(sensor, nullptr);
    EXPECT_EQ(sensor->Object().Layer(), Layers::NameToLayer("ProjectileSensors"));
    const Collider* trigger = sensor->Object().GetComponent<Collider>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->IsTrigger());
}

TEST_F(BallistaCannonTemplatesTest, TemplatesAreWiredToTheirPartsAndPools) {
    Ballista& ballista = *PlaceTemplate("templates/towers/ballista.template.json", {2, 0, 9}).GetComponent<Ballista>();
    Cannon& cannon = *PlaceTemplate("templates/towers/cannon.template.json", {7, 0, 5}).GetComponent<Cannon>();
    for (Tower* tower : {static_cast<Tower*>(&ballista), static_cast<Tower*>(&cannon)}) {
        SCOPED_TRACE(tower->Name());
        ASSERT_NE(tower->_attackRangeCollider.Get(), nullptr);
        EXPECT_EQ(tower->_attackRangeCollider->_radius, tower->AttackRadius());
        EXPECT_EQ(tower->_radiusVisualizer->_previousRadius, tower->AttackRadius());
        EXPECT_NE(tower->_progressBar.Get(), nullptr);
        EXPECT_NE(tower->_chargedEffect.Get(), nullptr);
    }

    // The volley: two or more launch points on the turning bow, each pointing along it and
    // carrying a model arrow that scales in again.
    ASSERT_NE(ballista._axis.Get(), nullptr);
    ASSERT_GE(ballista._launchPoints.size(), 2u);
    for (const Ref<SceneObject>& point : ballista._launchPoints) {
        ASSERT_NE(point.Get(), nullptr);
        EXPECT_EQ(point->GetTransform().Parent(), &ballista._axis->GetTransform());
        EXPECT_EQ(point->GetTransform().LocalRotation(), Quaternion::Identity());
        EXPECT_NE(point->GetComponent<ScaleController>(), nullptr);
        EXPECT_NE(point->GetComponentInChildren<MeshRenderer>(), nullptr);
    }
    BowAnimator* bow = ballista._animator.Get();
    ASSERT_NE(bow, nullptr);
    EXPECT_TRUE(bow->_string && bow->_leftLimb && bow->_rightLimb);
    ASSERT_NE(ballista._skill.Get(), nullptr);
    EXPECT_EQ(ballista._skill->_enemyDetecter.Get(),
              ballista._attackRangeCollider->GetComponent<TowerEnemyDetecter>());

    ASSERT_TRUE(cannon._axis && cannon._barrel && cannon._launchPoint && cannon._shootEffect);
    EXPECT_EQ(cannon._barrel->GetTransform().Parent(), &cannon._axis->GetTransform());

    Frame();
    auto* arrow = dynamic_cast<ArrowProjectile*>(pools->GetArrowProjectile());
    ASSERT_NE(arrow, nullptr);
    ASSERT_NE(arrow->_renderer.Get(), nullptr);
    EXPECT_GT(arrow->_renderer->GetComponentsInChildren<MeshRenderer>(true).size(), 1u) << "head and fletching";
    ExpectPiercingBody(*arrow);
    auto* ball = dynamic_cast<CannonProjectile*>(pools->GetCannonProjectile());
    ASSERT_NE(ball, nullptr);
    ExpectPiercingBody(*ball);
    EXPECT_NE(pools->GetCannonProjectileHitEffect()->GetComponent<EffectLifetime>(), nullptr);
}

// Flight records of every projectile of one pool, kept frame by frame.
struct Flights {
    int launched = 0;
    int hitUnits = 0;      // arrows: their one hit went to a unit
    int stuck = 0;         // arrows: stopped on a solid body
    int strayStuck = 0;    // stopped somewhere that is not the ground
    int unownedHits = 0;   // the rain's arrows that hurt a unit
    float longestLife = 0;
    std::map<const TowerProjectile*, float> alive;

    template <class P>
    void Watch(const std::vector<Ref<P>>& objects, float dt) {
        for (const auto& ref : objects) {
            P* p = ref.Get();
            const bool active = p->Object().ActiveSelf();
            auto it = alive.find(p);
            if (active && it == alive.end()) {
                ++launched;
                alive[p] = 0;
            } else if (active) {
                it->second += dt;
                if (it->second > longestLife) longestLife = it->second;
            } else if (it != alive.end()) {
                alive.erase(it);
            }
        }
    }
};

struct Kind {
    const char* file;
    Vector3 at;
};

class BallistaCannonOnTheRoadTest : public BallistaCannonTemplatesTest,
                                    public testing::WithParamInterface<Kind> {};

// One tower beside the road of the first level, the wave walking it: it kills, its skill
// fires, arrows stick in the ground and fade away, cannon balls burst on the ground, the
// skill speeds the cannon up, and no pool has to grow.
TEST_P(BallistaCannonOnTheRoadTest, KillsUnitsAndFiresItsSkill) {
    Tap(Vector2{540.0f, 960.0f});
    ASSERT_EQ(hub->Stage(), LevelStages::TowersRolling);
    Tower& tower = *PlaceTemplate(GetParam().file, GetParam().at).GetComponent<Tower>();
    auto* ballista = dynamic_cast<Ballista*>(&tower);
    auto* cannon = dynamic_cast<Cannon*>(&tower);
    ASSERT_TRUE(ballista || cannon);
    tower._unitHitImpact = 0.2f;  // a first level's few units charge it
    hub->CallTowersSpawned();
    Frame();
    ASSERT_NO_FATAL_FAILURE(CarveMiddleRoadAndStartTheWave());

    const size_t arrowsPooled = pools->_arrowProjectilesPool->_objects.size();
    const size_t ballsPooled = pools->_cannonProjectilesPool->_objects.size();
    const size_t burstsPooled = pools->_cannonProjectileHitEffectsPool->_objects.size();

    bool ended = false;
    hub->Victory.Subscribe([&] { ended = true; });
    hub->Defeat.Subscribe([&] { ended = true; });
    bool skillFired = false;
    float fastestBuffedCycle = 1e9f, lastShot = -1, now = 0;
    int shotsSeen = 0, burstsOnGround = 0, burstsAnywhere = 0;
    Flights arrows, balls;
    std::map<const ArrowProjectile*, bool> counted;
    std::map<const EffectController*, bool> burstSeen;
    for (int frame = 0; frame < 60 * 150 && !ended; ++frame) {
        Frame();
        now += kFrame;
        // A finger resting on the tower fires its skill as soon as it is ready.
        if (tower.SkillIsReady() && tower.CurrentTarget()) {
            tower.EnableSkill();
            skillFired = skillFired || (ballista ? ballista->_skill->IsRaining() : tower.SkillInProcess());
        }
        arrows.Watch(pools->_arrowProjectilesPool->_objects, kFrame);
        balls.Watch(pools->_cannonProjectilesPool->_objects, kFrame);
        for (const auto& ref : pools->_arrowProjectilesPool->_objects) {
            auto* a = static_cast<ArrowProjectile*>(ref.Get());
            if (!a->Object().ActiveSelf()) {
                counted.erase(a);
                continue;
            }
            if (a->HitObstacle() && !counted[a]) {
                counted[a] = true;
                ++arrows.stuck;
                const float y = a->GetTransform().Position().y;
                if (y < -0.8f || y > 0.15f) ++arrows.strayStuck;
                if (a->HitEnemy()) ++arrows.hitUnits;
                if (a->HitEnemy() && !a->CurrentOwner()) ++arrows.unownedHits;
            }
        }
        for (const auto& ref : pools->_cannonProjectileHitEffectsPool->_objects) {
            EffectController* e = ref.Get();
            const bool active = e->Object().ActiveSelf();
            if (active && !burstSeen[e]) {
                ++burstsAnywhere;
                const float y = e->GetTransform().Position().y;
                if (y > -0.8f && y < 0.1f) ++burstsOnGround;
            }
            burstSeen[e] = active;
        }
        if (balls.launched != shotsSeen) {
            if (lastShot >= 0 && tower.SkillInProcess()) fastestBuffedCycle = std::min(fastestBuffedCycle, now - lastShot);
            lastShot = now;
            shotsSeen = balls.launched;
        }
    }
    EXPECT_TRUE(ended) << manager->UnitsOnField() << " units still on the field";
    EXPECT_GT(manager->KilledUnitsAmount, 0);
    EXPECT_TRUE(skillFired);

    if (ballista) {
        EXPECT_GT(arrows.hitUnits - arrows.unownedHits, 0) << "volleys hurt units";
        EXPECT_GT(arrows.unownedHits, 0) << "the rain's arrows hurt units";
        EXPECT_GT(arrows.stuck, arrows.launched / 2) << "most arrows end stuck in the ground";
        EXPECT_EQ(arrows.strayStuck, 0) << "arrows stick only in the ground";
        EXPECT_LT(arrows.longestLife, 3.5f) << "every arrow fades and goes back to its pool";
    } else {
        EXPECT_GT(balls.launched, 0);
        EXPECT_GT(burstsOnGround, balls.launched / 2) << "balls burst on the ground";
        EXPECT_EQ(burstsOnGround, burstsAnywhere);
        EXPECT_LT(fastestBuffedCycle, tower._reloadingTime * 0.75f) << "the skill shortens the reload";
    }
    EXPECT_EQ(pools->_arrowProjectilesPool->_objects.size(), arrowsPooled) << "nothing made per shot";
    EXPECT_EQ(pools->_cannonProjectilesPool->_objects.size(), ballsPooled);
    EXPECT_EQ(pools->_cannonProjectileHitEffectsPool->_objects.size(), burstsPooled);
}

INSTANTIATE_TEST_SUITE_P(Kinds, BallistaCannonOnTheRoadTest,
                         testing::Values(Kind{"templates/towers/ballista.template.json", {2.0f, 0.0f, 9.0f}},
                                         Kind{"templates/towers/cannon.template.json", {7.0f, 0.0f, 5.0f}}),
                         [](const testing::TestParamInfo<Kind>& param) {
                             return std::string(param.index == 0 ? "Ballista" : "Cannon");
                         });

}  // namespace
}  // namespace rollway
