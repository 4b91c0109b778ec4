#pragma once
// Towers and their pools as the level data builds them: the game's components and the
// build's layers loaded, templates placed from their files, and the level's tower pools
// wired into a pool manager the way the level scenes wire them.
#include <gtest/gtest.h>

#include <string>

#include "TowerTestKit.h"
#include "engine/app/EngineComponents.h"
#include "engine/data/SceneLoader.h"
#include "game/GameComponents.h"
#include "game/core/PoolManager.h"

namespace rollway::towerkit {

class TemplateWorldTest : public TowerWorldTest {
protected:
    void SetUp() override {
        app::RegisterEngineComponents();
        RegisterGameComponents();
        TowerWorldTest::SetUp();
        std::string error;
        ASSERT_TRUE(loader.LoadBuild("build.json", error)) << error;
        loader.Install();
    }

    SceneObject& Place(const std::string& file, const Vector3& at = {}) {
        std::string error;
        SceneObject* tmpl = loader.LoadTemplate(file, error);
        EXPECT_NE(tmpl, nullptr) << error;
        if (!tmpl) return CreateObject("missing");
        return Instantiate(*tmpl, at, Quaternion::Identity());
    }

    template <class P>
    static P* Pool(SceneObject& pools, const char* name) {
        Transform* t = pools.GetTransform().Find(name);
        return t ? t->Object().GetComponent<P>() : nullptr;
    }

    // Every pool of the level's tower pools template, handed to a new pool manager, with
    // the copies the pools owe made as in a level's opening frames.
    PoolManager& WireTowerPools() {
        SceneObject& pools = Place("templates/level_tower_pools.template.json");
        PoolManager& m = CreateObject("Pool Manager").AddComponent<PoolManager>();
        m._catapultProjectilesPool = Pool<TowerProjectilePool>(pools, "Catapult Stones");
        m._mortarProjectilesPool = Pool<TowerProjectilePool>(pools, "Mortar Shells");
        m._arrowProjectilesPool = Pool<TowerProjectilePool>(pools, "Arrows");
        m._cannonProjectilesPool = Pool<TowerProjectilePool>(pools, "Cannon Balls");
        m._catapultProjectileHitEffectsPool = Pool<EffectsPool>(pools, "Catapult Hit Effects");
        m._mortarProjectileHitEffectsPool = Pool<EffectsPool>(pools, "Mortar Hit Effects");
        m._cannonProjectileHitEffectsPool = Pool<EffectsPool>(pools, "Cannon Hit Effects");
        m._teslaDischargeEffectsPool = Pool<EffectsPool>(pools, "Tesla Discharge Effects");
        m._teslaHitEffectsPool = Pool<EffectsPool>(pools, "Tesla Hit Effects");
        m._teslaLightningEffectsPool = Pool<TeslaEffectsPool>(pools, "Tesla Lightning Effects");
        m._lightningStrikeEffectsPool = Pool<EffectsPool>(pools, "Lightning Strike Effects");
        for (int frame = 0; frame < 100 && m.Warming(); ++frame) Frames(1);
        EXPECT_FALSE(m.Warming());
        return m;
    }

    data::SceneLoader loader{world};
    PoolManager* poolManager = nullptr;
};

}  // namespace rollway::towerkit
