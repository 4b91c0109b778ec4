#pragma once
// The direct-fire towers (ballista and cannon) built in code on the lobbing kit's ground,
// with arrow and ball pools shaped like the game's: a solid body that meets only the
// ground, terrain and obstacles, and a child sensor that meets only units' catchers.
// Arrows and balls record their launches like the lobbed projectiles do.
#include <string>
#include <type_traits>

#include "BoughtDamageGrade.h"
#include "LobbingKit.h"
#include "game/towers/ArrowAnimatorEventLauncher.h"
#include "game/towers/ArrowProjectile.h"
#include "game/towers/Ballista.h"
#include "game/towers/BowAnimator.h"
#include "game/towers/Cannon.h"
#include "game/towers/CannonProjectile.h"
#include "game/units/UnitProjectileCatcher.h"

namespace rollway::towerkit {

class RecordingArrow : public ArrowProjectile {
    ROLLWAY_COMPONENT(RecordingArrow)
    void Launch(const Vector3& force, float torque) override {
        Launches().push_back({this, force, GetTransform().Position(), CurrentOwner()});
        ArrowProjectile::Launch(force, torque);
    }
};

class RecordingBall : public CannonProjectile {
    ROLLWAY_COMPONENT(RecordingBall)
    void Launch(const Vector3& force, float torque) override {
        Launches().push_back({this, force, GetTransform().Position(), CurrentOwner()});
        CannonProjectile::Launch(force, torque);
    }
};

class DirectFireTest : public LobbingTest {
protected:
    static constexpr float kGround = -0.65f;  // top of the lobbing kit's ground
    static constexpr Color kPictureColor{0.8f, 0.6f, 0.4f, 0.9f};

    void SetUp() override {
        LobbingTest::SetUp();
        pools->_arrowProjectilesPool = PiercingPool<RecordingArrow>("Arrows");
        pools->_cannonProjectilesPool = PiercingPool<RecordingBall>("Balls");
        pools->_cannonProjectileHitEffectsPool = EffectPool("Ball Hits");
    }

    // A pool of solid projectiles that pass through units: the solid sphere hits what is
    // collidable, the sensor feels the units' catchers.
    template <class P>
    TowerProjectilePool* PiercingPool(const char* name) {
        SceneObject& tpl = world.CreateObject(name, nullptr, &world.TemplateScene());
        tpl.SetActive(false);
        tpl.SetLayer(Layer("PiercingProjectiles"));
        tpl.AddComponent<SphereCollider>()._radius = 0.06f;
        Rigidbody& body = tpl.AddComponent<Rigidbody>();
        body._isKinematic = true;
        body._continuous = true;
        P& p = tpl.AddComponent<P>();
        p._rigidbody = &body;
        p._collidableLayers = (1 << Layer("Default")) | (1 << Layer("TerrainBlocks")) | (1 << Layer("Obstacle"));
        SceneObject& sensor = world.CreateObject("Sensor", &tpl.GetTransform(), &world.TemplateScene());
        sensor.SetLayer(Layer("ProjectileSensors"));
        auto& trigger = sensor.AddComponent<SphereCollider>();
        trigger._isTrigger = true;
        trigger._radius = 0.12f;
        SceneObject& mesh = world.CreateObject("Mesh", &tpl.GetTransform(), &world.TemplateScene());
        MeshRenderer& picture = mesh.AddComponent<MeshRenderer>();
        picture._color = kPictureColor;
        if constexpr (std::is_base_of_v<ArrowProjectile, P>) p._renderer = &picture;
        TowerProjectilePool& pool = CreateObject(name, &pools->GetTransform()).AddComponent<TowerProjectilePool>();
        pool._template = &p;
        return &pool;
    }

    // A unit with the game's catcher: on the unit's own kinematic body, which projectiles
    // and their sensors meet. A free catcher (a child capsule on the catchers' layer, not
    // kinematic, no gravity, copying the unit's capsule when it starts) shows the shoves it
    // is given as its velocity.
    Unit& MakeCatchingUnit(const std::string& name, const Vector3& feet, int hitPoints = 100,
                           bool kinematicCatcher = true) {
        Unit& unit = MakeUnit(name, feet, hitPoints);
        if (kinematicCatcher) {
            UnitProjectileCatcher& catcher = unit.Object().AddComponent<UnitProjectileCatcher>();
            catcher._mainCollider = unit.GetComponent<CapsuleCollider>();
            catcher._catcherCollider = catcher._mainCollider;
            catcher._rigidbody = unit.GetComponent<Rigidbody>();
            catcher._entity = &unit;
            return unit;
        }
        SceneObject& c = CreateObject("Catcher", &unit.GetTransform());
        c.SetLayer(Layer("UnitCatcher"));
        c.GetTransform().SetLocalPosition({});
        CapsuleCollider& capsule = c.AddComponent<CapsuleCollider>();
        Rigidbody& body = c.AddComponent<Rigidbody>();
        body._isKinematic = false;
        body._useGravity = false;
        UnitProjectileCatcher& catcher = c.AddComponent<UnitProjectileCatcher>();
        catcher._mainCollider = unit.GetComponent<CapsuleCollider>();
        catcher._catcherCollider = &capsule;
        catcher._rigidbody = &body;
        catcher._entity = &unit;
        return unit;
    }
    static UnitProjectileCatcher& CatcherOf(Unit& unit) {
        if (Transform* child = unit.GetTransform().Find("Catcher"))
            return *child->Object().GetComponent<UnitProjectileCatcher>();
        return *unit.GetComponent<UnitProjectileCatcher>();
    }

    // A ballista whose bow turns on an axis 0.7 above its foot, with launch points side by
    // side 0.3 ahead of the axis, each holding a model arrow that scales in.
    Ballista& MakeBallista(const Vector3& at, int launchPoints = 1) {
        SceneObject& root = CreateObject("Ballista");
        root.SetActive(false);
        root.GetTransform().SetPosition(at);
        Ballista& b = root.AddComponent<Ballista>();
        SceneObject& axis = CreateObject("Axis", &root.GetTransform());
        axis.GetTransform().SetLocalPosition({0, 0.7f, 0});
        BowAnimator& bow = axis.AddComponent<BowAnimator>();
        axis.AddComponent<ArrowAnimatorEventLauncher>()._entity = &b;
        for (int i = 0; i < launchPoints; ++i) {
            SceneObject& lp = CreateObject("Launch Point " + std::to_string(i), &axis.GetTransform());
            lp.GetTransform().SetLocalPosition({0.2f * static_cast<float>(i), 0, 0.3f});
            lp.AddComponent<ScaleController>();
            CreateObject("Model Arrow", &lp.GetTransform()).AddComponent<MeshRenderer>();
            b._launchPoints.emplace_back(&lp);
        }
        b._animator = &bow;
        b._axis = &axis;
        AddSensor(b);
        root.SetActive(true);
        return b;
    }

    // A cannon whose base turns, with a barrel 0.5 above the foot and its muzzle 0.5 ahead.
    Cannon& MakeCannon(const Vector3& at) {
        SceneObject& root = CreateObject("Cannon");
        root.SetActive(false);
        root.GetTransform().SetPosition(at);
        Cannon& c = root.AddComponent<Cannon>();
        SceneObject& axis = CreateObject("Axis", &root.GetTransform());
        SceneObject& barrel = CreateObject("Barrel", &axis.GetTransform());
        barrel.GetTransform().SetLocalPosition({0, 0.5f, 0});
        SceneObject& muzzle = CreateObject("Launch Point", &barrel.GetTransform());
        muzzle.GetTransform().SetLocalPosition({0, 0, 0.5f});
        c._shootEffect = &muzzle.AddComponent<ParticleSystem>();
        c._axis = &axis;
        c._barrel = &barrel;
        c._launchPoint = &muzzle;
        AddSensor(c);
        root.SetActive(true);
        return c;
    }

    // Frames until the count of launches grows past `count`; false when it never does.
    bool FramesUntilLaunches(size_t count, int maxFrames, int* taken = nullptr) {
        for (int i = 1; i <= maxFrames; ++i) {
            Frames(1);
            if (Launches().size() > count) {
                if (taken) *taken = i;
                return true;
            }
        }
        return false;
    }
};

}  // namespace rollway::towerkit
