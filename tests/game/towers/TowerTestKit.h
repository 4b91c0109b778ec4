#pragma once
// A world with physics and the game's layers, units that stand where a test puts them,
// and a tower that follows the base rules with nothing of a kind of its own.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "engine/data/SceneLoader.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/World.h"
#include "game/core/ObjectsPool.h"
#include "game/towers/EffectControllers.h"
#include "game/towers/EffectLifetime.h"
#include "game/towers/Tower.h"
#include "game/towers/TowerEnemyDetecter.h"
#include "game/units/AimPoints.h"
#include "game/units/Unit.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Rendering.h"

namespace rollway::towerkit {

inline constexpr float kFrame = 0.02f;

// Aligned as soon as the target is in the ring; one shooting cycle per reload; the skill
// lasts until the test ends it (or at once when instantSkill is set).
class TestTower : public Tower {
    ROLLWAY_COMPONENT(TestTower)
    using Tower::TargetInRange;
    void EndSkill() { _skillInProcess = false; }

    int skillCalls = 0;
    int initializeCalls = 0;
    int shootingCycles = 0;
    bool instantSkill = false;

protected:
    void SkillLogic() override {
        ++skillCalls;
        if (instantSkill) _skillInProcess = false;
    }
    void Initialize() override { ++initializeCalls; }
    void EnemyTracking() override {
        if (!_target || !TargetInRange()) {
            _ableToAttack = false;
            return;
        }
        BeginAttack();
    }
    Routine Shooting() override {
        while (_ableToAttack) {
            ++shootingCycles;
            co_await WaitSeconds(_reloadingTime);
        }
    }
};

class TowerWorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(data::LayerTable::InForce().Load("layers.json", error)) << error;
        InstallPhysicsSystem(world);
    }
    void TearDown() override { data::LayerTable::InForce() = data::LayerTable{}; }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(kFrame);
    }

    static int Layer(const char* name) { return Layers::NameToLayer(name); }

    // A pool under parent of an effect that plays once and hands itself back when its
    // particles (of the given lifetime) are gone.
    template <class Pool, class Effect>
    Pool* EffectPool(SceneObject& parent, const char* name, float lifetime) {
        SceneObject& tpl = world.CreateObject(name, nullptr, &world.TemplateScene());
        tpl.SetActive(false);
        ParticleSystem& ps = tpl.AddComponent<ParticleSystem>();
        ps._playOnAwake = true;
        ps._duration = 0.1f;
        ps._lifetime = lifetime;
        Effect& effect = tpl.AddComponent<Effect>();
        effect._ps = &ps;
        if constexpr (std::is_same_v<Effect, TeslaEffectController>) effect._lightningPS = &ps;
        tpl.AddComponent<EffectLifetime>()._ps = &ps;
        Pool& pool = CreateObject(name, &parent.GetTransform()).AddComponent<Pool>();
        pool._template = &effect;
        return &pool;
    }

    // A unit standing at position: a kinematic capsule on the units' layer, its hips
    // half a unit above its feet.
    Unit& MakeUnit(const std::string& name, const Vector3& position, int hitPoints = 100) {
        SceneObject& o = CreateObject(name);
        o.SetLayer(Layer("Units"));
        o.GetTransform().SetPosition(position);
        auto& capsule = o.AddComponent<CapsuleCollider>();
        capsule._radius = 0.3f;
        capsule._height = 1.2f;
        capsule._center = {0, 0.6f, 0};
        o.AddComponent<Rigidbody>()._isKinematic = true;
        SceneObject& hips = CreateObject("Hips", &o.GetTransform());
        hips.GetTransform().SetLocalPosition({0, 0.5f, 0});
        auto& points = o.AddComponent<AimPoints>();
        points.Hips = &hips;
        Unit& unit = o.AddComponent<Unit>();
        unit._aimPoints = &points;
        unit._hitPoints = hitPoints;
        ScopedLogCapture quiet;  // a unit without a navigation agent says so
        unit.Spawn(position);
        return unit;
    }

    // A test tower at position with its sensor on a child (no sphere: tests tell it who enters).
    struct Rig {
        TestTower* tower;
        TowerEnemyDetecter* detecter;
    };
    Rig MakeTower(const Vector3& position) {
        SceneObject& o = CreateObject("Tower");
        o.GetTransform().SetPosition(position);
        TestTower& tower = o.AddComponent<TestTower>();
        SceneObject& sensor = CreateObject("Attack Range", &o.GetTransform());
        sensor.GetTransform().SetLocalPosition({});
        TowerEnemyDetecter& detecter = sensor.AddComponent<TowerEnemyDetecter>();
        detecter._tower = &tower;
        return {&tower, &detecter};
    }

    static void Enter(TowerEnemyDetecter& d, Unit& u) { d.OnTriggerEnter(*u.GetComponent<Collider>()); }
    static void Leave(TowerEnemyDetecter& d, Unit& u) { d.OnTriggerExit(*u.GetComponent<Collider>()); }
    // What the unit does when it is killed or arrives: tells its listeners, then leaves play.
    static void Disable(Unit& u, bool byDeath = true) {
        u.Disabled.Fire(&u, byDeath);
        u.Object().SetActive(false);
    }

    World world;
};

}  // namespace rollway::towerkit
