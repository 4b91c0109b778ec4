#pragma once
// The flamethrower and the tesla built in code, with the pools of the tesla's bolts
// behind a pool manager, and a way to watch which unit is hurt in which frame.
#include <string>
#include <vector>

#include "TowerTestKit.h"
#include "game/core/PoolManager.h"
#include "game/towers/EffectLifetime.h"
#include "game/towers/Flamethrower.h"
#include "game/towers/LightningSkill.h"
#include "game/towers/Tesla.h"
#include "game/towers/TeslaDischargeController.h"

namespace rollway::towerkit {

class FlameAndTeslaTest : public TowerWorldTest {
protected:
    static constexpr int kUnits = 1 << 11;

    void SetUp() override {
        TowerWorldTest::SetUp();
        pools = &CreateObject("Pools").AddComponent<PoolManager>();
        pools->_teslaDischargeEffectsPool = EffectPool<EffectsPool, EffectController>("Discharges");
        pools->_teslaHitEffectsPool = EffectPool<EffectsPool, EffectController>("Tesla Hits");
        pools->_teslaLightningEffectsPool = EffectPool<TeslaEffectsPool, TeslaEffectController>("Bolts");
        pools->_lightningStrikeEffectsPool = EffectPool<EffectsPool, EffectController>("Strikes");
    }

    template <class Pool, class Effect>
    Pool* EffectPool(const char* name) {
        return TowerWorldTest::EffectPool<Pool, Effect>(pools->Object(), name, 0.2f);
    }

    // An effect that keeps playing until it is stopped (a flame, a pilot flame).
    EffectController& LoopingEffect(SceneObject& o) {
        ParticleSystem& ps = o.AddComponent<ParticleSystem>();
        ps._looping = true;
        EffectController& e = o.AddComponent<EffectController>();
        e._ps = &ps;
        return e;
    }

    // The detection sphere on a child, as large as the tower's reach.
    TowerEnemyDetecter& AddSensor(Tower& tower) {
        SceneObject& sensor = CreateObject("Attack Range", &tower.GetTransform());
        sensor.SetLayer(Layer("IgnoreRaycast"));
        auto& sphere = sensor.AddComponent<SphereCollider>();
        sphere._isTrigger = true;
        sphere._radius = tower._maxAttackRadius;
        auto& detecter = sensor.AddComponent<TowerEnemyDetecter>();
        detecter._tower = &tower;
        tower._attackRangeCollider = &sphere;
        return detecter;
    }

    // Facing +z: a base that turns, a barrel on it 0.6 above the ground, and the flame
    // 0.4 in front of the barrel's pivot. The pilot flame is lit at the start.
    struct FlameRig {
        Flamethrower* tower;
        ParticleSystem* flame;
        ParticleSystem* pilot;
    };
    FlameRig MakeFlamethrower(const Vector3& at) {
        SceneObject& root = CreateObject("Flamethrower");
        root.SetActive(false);
        root.GetTransform().SetPosition(at);
        Flamethrower& f = root.AddComponent<Flamethrower>();
        f._enemyLayer = kUnits;
        SceneObject& axis = CreateObject("Axis", &root.GetTransform());
        SceneObject& barrel = CreateObject("Barrel", &axis.GetTransform());
        barrel.GetTransform().SetLocalPosition({0, 0.6f, 0});
        SceneObject& flameObject = CreateObject("Flame", &barrel.GetTransform());
        flameObject.GetTransform().SetLocalPosition({0, 0, 0.4f});
        ParticleSystem& flamePs = flameObject.AddComponent<ParticleSystem>();
        flamePs._looping = true;
        FlamethrowerEffectController& flame = flameObject.AddComponent<FlamethrowerEffectController>();
        flame._ps = &flamePs;
        flame._useLight = false;
        EffectController& pilot = LoopingEffect(CreateObject("Pilot Flame", &barrel.GetTransform()));
        pilot._ps->_playOnAwake = true;
        f._axis = &axis;
        f._barrel = &barrel;
        f._flameEffect = &flame;
        f._idleEffect = &pilot;
        AddSensor(f);
        root.SetActive(true);
        return {&f, &flamePs, pilot._ps.Get()};
    }

    // A tesla with its bolts starting 1.5 above it, its discharge controller and its
    // lightning skill on the same object.
    Tesla& MakeTesla(const Vector3& at) {
        SceneObject& root = CreateObject("Tesla");
        root.SetActive(false);
        root.GetTransform().SetPosition(at);
        Tesla& t = root.AddComponent<Tesla>();
        SceneObject& launch = CreateObject("Launch Point", &root.GetTransform());
        launch.GetTransform().SetLocalPosition({0, 1.5f, 0});
        t._launchPoint = &launch;
        TeslaDischargeController& discharge = root.AddComponent<TeslaDischargeController>();
        discharge._enemyLayer = kUnits;
        t._dischargeController = &discharge;
        LightningSkill& skill = root.AddComponent<LightningSkill>();
        skill._enemyLayer = kUnits;
        skill._enemyDetecter = &AddSensor(t);
        t._skill = &skill;
        root.SetActive(true);
        return t;
    }

    static void Charge(Tower& t) {
        for (int i = 0; i < 101; ++i) t.IcreaseSkillProgress(UnitType::Small);
    }

    // One hurt of one unit, seen at the end of a frame.
    struct Hurt {
        std::string unit;
        int frame;
        int damage;
    };
    // Runs frames and notes every drop in the units' hit points, in frame order (units in
    // the given order within a frame).
    std::vector<Hurt> WatchHurts(const std::vector<Unit*>& units, int frames) {
        std::vector<int> last;
        for (Unit* u : units) last.push_back(u->CurrentHitPoints());
        std::vector<Hurt> hurts;
        for (int f = 1; f <= frames; ++f) {
            Frames(1);
            for (size_t i = 0; i < units.size(); ++i) {
                const int hp = units[i]->CurrentHitPoints();
                if (hp < last[i]) hurts.push_back({units[i]->Name(), f, last[i] - hp});
                last[i] = hp;
            }
        }
        return hurts;
    }
    static std::vector<std::string> Names(const std::vector<Hurt>& hurts) {
        std::vector<std::string> names;
        for (const Hurt& h : hurts) names.push_back(h.unit);
        return names;
    }

    PoolManager* pools = nullptr;
};

}  // namespace rollway::towerkit
