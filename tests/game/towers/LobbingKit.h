/*
 * Gives tests a world with ground, projectile and effect pools, and builders for a catapult and a
 * mortar. SetUp makes the pools, so they exist before a test builds a tower. Shots go through the
 * recording classes, which note the launch in one shared list and then launch as usual. Both
 * builders follow one order: the root is inactive while parts and fields are set, and is switched
 * on last.
 */
#pragma once
// The lobbing towers built in code on a flat ground, with their projectile and hit effect
// pools behind a pool manager. Stones and shells record the velocity they leave with.
#include <vector>

#include "TowerTestKit.h"
#include "game/core/PoolManager.h"
#include "game/towers/Catapult.h"
#include "game/towers/CatapultProjectile.h"
#include "game/towers/EffectLifetime.h"
#include "game/towers/Mortar.h"
#include "game/towers/MortarProjectile.h"
#include "game/ui/presentation/ScaleController.h"

namespace rollway::towerkit {

// Every launch of every recording projectile, in order.
struct LaunchRecord {
    const TowerProjectile* projectile;
    Vector3 velocity;
    // Taken before the base Launch runs, so it is the point the shot starts from.
    Vector3 from;
    // Null for a shot without a tower, such as a shell of a mortar's salvo.
    Tower* owner;
};
// The static list outlives a test, hence the clear in SetUp. Inside an inline function it is one
// list for all the files that include this header.
inline std::vector<LaunchRecord>& Launches() {
    static std::vector<LaunchRecord> launches;
    return launches;
}

class RecordingStone : public CatapultProjectile {
    ROLLWAY_COMPONENT(RecordingStone)
    void Launch(const Vector3& force, float torque) override {
        Launches().push_back({this, force, GetTransform().Position(), CurrentOwner()});
        CatapultProjectile::Launch(force, torque);
    }
};

class RecordingShell : public MortarProjectile {
    ROLLWAY_COMPONENT(RecordingShell)
    void Launch(const Vector3& force, float torque) override {
        Launches().push_back({this, force, GetTransform().Position(), CurrentOwner()});
        MortarProjectile::Launch(force, torque);
    }
};

class LobbingTest : public TowerWorldTest {
protected:
    void SetUp() override {
        TowerWorldTest::SetUp();
        Launches().clear();
        SceneObject& ground = CreateObject("Ground");
        // The box is 0.1 thick around y = -0.7, so its top lies at -0.65, the height tests use for
        // units on the ground.
        ground.GetTransform().SetPosition({0, -0.7f, 0});
        ground.AddComponent<BoxCollider>()._size = {60, 0.1f, 60};
        // Must be set before the lines below, because both pool builders hang their objects under
        // it.
        pools = &CreateObject("Pools").AddComponent<PoolManager>();
        pools->_catapultProjectilesPool = ProjectilePool<RecordingStone>("Stones", 0.15f);
        pools->_mortarProjectilesPool = ProjectilePool<RecordingShell>("Shells", 0.13f);
        pools->_catapultProjectileHitEffectsPool = EffectPool("Stone Hits");
        pools->_mortarProjectileHitEffectsPool = EffectPool("Shell Hits");
    }

    static constexpr int kGroundAndUnits = (1 << 0) | (1 << 11);
    static constexpr int kUnits = 1 << 11;

    // The template is inactive and lives in the template scene, so it takes no part in play
    // itself. Its flight collides with ground and units, while its blast looks for units alone.
    template <class P>
    TowerProjectilePool* ProjectilePool(const char* name, float radius) {
        SceneObject& tpl = world.CreateObject(name, nullptr, &world.TemplateScene());
        tpl.SetActive(false);
        tpl.SetLayer(Layer("Projectiles"));
        tpl.AddComponent<SphereCollider>()._radius = radius;
        Rigidbody& body = tpl.AddComponent<Rigidbody>();
        body._isKinematic = true;
        body._continuous = true;
        P& p = tpl.AddComponent<P>();
        p._rigidbody = &body;
        p._collidableLayers = kGroundAndUnits;
        p._explosionTargetsLayer = kUnits;
        TowerProjectilePool& pool = CreateObject(name, &pools->GetTransform()).AddComponent<TowerProjectilePool>();
        pool._template = &p;
        return &pool;
    }

    // The base class is named because this function hides the base's template of the same name.
    EffectsPool* EffectPool(const char* name) {
        return TowerWorldTest::EffectPool<EffectsPool, EffectController>(pools->Object(), name, 0.3f);
    }

    // Skips empty references, and leaves out an object that is on itself but has an inactive
    // parent.
    template <class T>
    static int ActiveCount(const Ref<T>& pool) {
        int n = 0;
        for (const auto& o : pool->_objects) n += o && o->Object().ActiveInHierarchy() ? 1 : 0;
        return n;
    }

    // A catapult with a turning base, an arm and a stone, its sensor sphere matching its reach.
    Catapult& MakeCatapult(const Vector3& at) {
        SceneObject& root = CreateObject("Catapult");
        // Off until the end, so the tower does not start with its axis, thrower or sensor still
        // unset.
        root.SetActive(false);
        root.GetTransform().SetPosition(at);
        Catapult& c = root.AddComponent<Catapult>();
        SceneObject& axis = CreateObject("Axis", &root.GetTransform());
        SceneObject& arm = CreateObject("Thrower", &axis.GetTransform());
        arm.GetTransform().SetLocalPosition({0, 0.6f, 0});
        SceneObject& stone = CreateObject("Stone", &arm.GetTransform());
        // Seen from the root at rest, the stone lies 0.6 + 0.3 = 0.9 up and 1.0 behind.
        stone.GetTransform().SetLocalPosition({0, 0.3f, -1.0f});
        stone.GetTransform().SetLocalScale({0.3f, 0.3f, 0.3f});
        c._launchScaler = &stone.AddComponent<ScaleController>();
        c._axis = &axis;
        c._thrower = &arm;
        c._throwCurve = AnimationCurve::Linear01();
        c._reloadCurve = AnimationCurve::Linear01();
        AddSensor(c);
        root.SetActive(true);
        return c;
    }

    // A mortar whose barrel leans on a pivot, with its muzzle on top.
    Mortar& MakeMortar(const Vector3& at) {
        SceneObject& root = CreateObject("Mortar");
        root.SetActive(false);
        root.GetTransform().SetPosition(at);
        Mortar& m = root.AddComponent<Mortar>();
        SceneObject& barrel = CreateObject("Barrel", &root.GetTransform());
        barrel.GetTransform().SetLocalPosition({0, 0.5f, 0});
        SceneObject& muzzle = CreateObject("Launch Point", &barrel.GetTransform());
        muzzle.GetTransform().SetLocalPosition({0, 1.0f, 0});
        m._barrel = &barrel;
        m._launchPoint = &muzzle;
        // Kept by the mortar because its salvo picks aims among the detected units.
        m._enemyDetecter = AddSensor(m);
        root.SetActive(true);
        return m;
    }

    // Call it before the tower is switched on. The sphere copies _maxAttackRadius once, so a reach
    // changed after this call is not carried over here.
    TowerEnemyDetecter* AddSensor(Tower& tower) {
        SceneObject& sensor = CreateObject("Attack Range", &tower.GetTransform());
        sensor.SetLayer(Layer("IgnoreRaycast"));
        auto& sphere = sensor.AddComponent<SphereCollider>();
        sphere._isTrigger = true;
        sphere._radius = tower._maxAttackRadius;
        auto& detecter = sensor.AddComponent<TowerEnemyDetecter>();
        detecter._tower = &tower;
        tower._attackRangeCollider = &sphere;
        return &detecter;
    }

    PoolManager* pools = nullptr;
};

}  // namespace rollway::towerkit
