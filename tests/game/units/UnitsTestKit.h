/*
 * Test fixtures derive from the class here and build their world step by step: SetUp installs the
 * systems, AddFloor makes the ground, MakePools wires templates into a pool manager and AddRoad
 * adds a destination with a road to it. Templates stay inactive in a scene of their own, and pools
 * refer to them. The builders leave their results in `pools` and `destination`, which are null
 * until then, so a test has to call a builder before it uses them. Time passes only when a test
 * runs frames, one at a time or through Run.
 */
#pragma once
// A running world for the units' tests: physics and navigation installed, the stage machine, a flat
// floor that the navigation mesh is built on, and unit templates and pools made in code.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/World.h"
#include "game/core/GameStatesManager.h"
#include "game/core/PoolManager.h"
#include "game/ui/presentation/ScaleController.h"
#include "game/ui/presentation/UIElement.h"
#include "game/units/BlotchPictures.h"
#include "game/units/DisappearingWeapon.h"
#include "game/towers/EffectLifetime.h"
#include "game/units/Unit.h"
#include "game/units/UnitBlotchController.h"
#include "game/units/UnitHitPointsBar.h"
#include "game/units/UnitWaypointsHandler.h"
#include "game/units/UnitsDestination.h"
#include "platform/Navigation.h"
#include "platform/Physics.h"
#include "platform/Random.h"
#include "platform/Rendering.h"
#include "platform/Time.h"
#include "platform/UI.h"

namespace rollway {
// GoogleTest finds this by argument-dependent lookup, so it has to stand in the vector's namespace
// and not in the tests' own. A failed comparison then shows coordinates.
inline void PrintTo(const Vector3& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }
}  // namespace rollway

namespace rollway::unitstest {

// Floor, roads and spawn points share this height; a test that places a unit elsewhere would start
// it off the mesh.
inline constexpr float kFloorY = -0.65f;
inline constexpr float kFrame = 1.0f / 60.0f;
inline constexpr int kFloorLayer = 0;
inline constexpr int kUnitsLayer = 11;


// A derived fixture that overrides SetUp must call this one first, before it adds a floor or
// agents.
class UnitsWorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallPhysicsSystem(world);
        InstallNavigationSystem(world);
        // A fixed seed makes random draws repeat from run to run. Tests that need many different
        // draws seed again themselves.
        Random::Seed(7);
    }
    // The time scale is global and outlives the world, so a test that fails during a pause would
    // otherwise leave the next one standing still.
    void TearDown() override { Time::SetTimeScale(1.0f); }

    // A flat walkable rectangle at floor height with the navigation mesh built on it.
    NavMeshSurface& AddFloor(float x0, float z0, float x1, float z1) {
        SceneObject& floor = CreateObject("Floor");
        floor.SetLayer(kFloorLayer);
        auto mesh = std::make_shared<MeshData>();
        // The corners run so that both triangles face up when x0 < x1 and z0 < z1. For the first,
        // (0, 0, dz) x (dx, 0, dz) points along +y. Swapped bounds on one axis would turn the
        // floor over.
        mesh->vertices = {{x0, kFloorY, z0}, {x0, kFloorY, z1}, {x1, kFloorY, z1}, {x1, kFloorY, z0}};
        mesh->triangles = {0, 1, 2, 0, 2, 3};
        floor.AddComponent<MeshFilter>().SetMesh(mesh);
        auto& surface = CreateObject("Navigation").AddComponent<NavMeshSurface>();
        // The mask has only the floor's bit, 1 << 0 = 1, so objects on the units' layer 11 stay
        // out of the mesh.
        surface._layerMask = 1 << kFloorLayer;
        // The mesh is built by the explicit call below, so it is ready when AddFloor returns,
        // before a frame has run.
        surface._buildOnStart = false;
        // The build happens inside the check, so the line can't be dropped as a mere assertion.
        EXPECT_TRUE(surface.BuildNavMesh());
        return surface;
    }

    // The object is switched off before it gets components, so a template doesn't act in the
    // running world.
    SceneObject& TemplateObject(const std::string& name) {
        SceneObject& o = world.CreateObject(name, nullptr, &world.TemplateScene());
        o.SetActive(false);
        return o;
    }

    // A unit as the level's templates make it, minus the model: agent, capsule and body,
    // aim points, speed ratio, a hit-point bar and a sword in its hand.
    Unit& MakeUnitTemplate(UnitType type, bool armored, int hitPoints = 10, int damage = 10, float speed = 1.0f) {
        SceneObject& root = TemplateObject("Unit " + std::to_string(static_cast<int>(type)) + (armored ? " armored" : ""));
        root.SetLayer(kUnitsLayer);
        auto& unit = root.AddComponent<Unit>();
        auto& agent = root.AddComponent<NavMeshAgent>();
        agent._radius = 0.3f;
        agent._height = 1.0f;
        auto& capsule = root.AddComponent<CapsuleCollider>();
        capsule._radius = 0.3f;
        capsule._height = 1.0f;
        // Half the height of 1.0 puts the capsule's foot at the root's position, so the unit
        // stands on the floor and not halfway in it. Radius and height equal the agent's.
        capsule._center = {0, 0.5f, 0};
        auto& body = root.AddComponent<Rigidbody>();
        // A kinematic body without gravity leaves the movement to the agent but still gives
        // physics a body to report to triggers.
        body._isKinematic = true;
        body._useGravity = false;
        auto& ratio = root.AddComponent<MoveAndAnimSpeedRatio>();
        auto& animator = root.AddComponent<UnitAnimator>();
        auto& aims = root.AddComponent<AimPoints>();
        SceneObject& head = world.CreateObject("Head", &root.GetTransform());
        head.GetTransform().SetLocalPosition({0, 0.9f, 0});
        aims.Head = &head;

        SceneObject& hand = world.CreateObject("Hand", &root.GetTransform());
        // The death test relies on this offset and the 0.5 scale: the dropped sword must appear at
        // this place and size.
        hand.GetTransform().SetLocalPosition({0.3f, 0.5f, 0.1f});
        hand.GetTransform().SetLocalScale({0.5f, 0.5f, 0.5f});

        SceneObject& barObject = world.CreateObject("HP Bar", &root.GetTransform());
        // The bar starts hidden and shows on the first hit the unit survives.
        barObject.SetActive(false);
        auto& bar = barObject.AddComponent<UnitHitPointsBar>();
        auto& scale = barObject.AddComponent<ScaleController>();
        // 0.1 s is about six frames at 60 per second, so short runs are enough to see a bar or
        // marker finish its change.
        scale._appearingDuration = 0.1f;
        scale._disappearingDuration = 0.1f;
        auto& uie = barObject.AddComponent<UIElement>();
        uie._appearers.emplace_back(&scale);
        SceneObject& substrate = world.CreateObject("Substrate", &barObject.GetTransform());
        SceneObject& main = world.CreateObject("Main", &barObject.GetTransform());
        bar._uie = &uie;
        bar._substrateBar = &substrate.AddComponent<Image>();
        bar._mainBar = &main.AddComponent<Image>();

        unit._agent = &agent;
        unit._animator = &animator;
        unit._speedRatio = &ratio;
        unit._aimPoints = &aims;
        unit._HPBar = &bar;
        unit._type = type;
        unit._armored = armored;
        unit._hitPoints = hitPoints;
        unit._damage = damage;
        unit._speed = speed;
        // The drop refers to the hand object itself, so its position and scale can be read when
        // the unit falls.
        unit._drops.push_back(DroppableItem{Ref<SceneObject>(&hand), WeaponType::Sword});
        return unit;
    }

    // The pool hangs below the pool manager, so `pools` must be set first. It keeps a pointer to
    // the template component, which the world owns.
    template <class Pool, class T>
    Pool& MakePool(const std::string& name, T& item) {
        Pool& pool = CreateObject(name, &pools->GetTransform()).template AddComponent<Pool>();
        pool._template = &item;
        return pool;
    }

    // Every pool the units use, with their templates.
    void MakePools(int hitPoints = 10, int damage = 10, float speed = 1.0f) {
        pools = &CreateObject("Pools").AddComponent<PoolManager>();
        const UnitType types[] = {UnitType::Small, UnitType::Medium, UnitType::Big};
        // These arrays run in parallel with `types`: index i must mean the same size in each, or a
        // pool would hand out units of the wrong size.
        Ref<UnitsPool>* plain[] = {&pools->_smallUnitsPool, &pools->_mediumUnitsPool, &pools->_bigUnitsPool};
        Ref<UnitsPool>* armored[] = {&pools->_armoredSmallUnitsPool, &pools->_armoredMediumUnitsPool,
                                     &pools->_armoredBigUnitsPool};
        Ref<EffectsPool>* effects[] = {&pools->_smallUnitDieEffectsPool, &pools->_mediumUnitDieEffectsPool,
                                       &pools->_bigUnitDieEffectsPool};
        for (int i = 0; i < 3; ++i) {
            *plain[i] = &MakePool<UnitsPool>("units " + std::to_string(i),
                                             MakeUnitTemplate(types[i], false, hitPoints, damage, speed));
            *armored[i] = &MakePool<UnitsPool>("armored units " + std::to_string(i),
                                               MakeUnitTemplate(types[i], true, hitPoints, damage, speed));
            SceneObject& effect = TemplateObject("die effect " + std::to_string(i));
            auto& ps = effect.AddComponent<ParticleSystem>();
            // The effect needs no separate play call: it starts once its object is switched on.
            ps._playOnAwake = true;
            ps._duration = 0.3f;
            ps._lifetime = 0.3f;
            auto& controller = effect.AddComponent<EffectController>();
            controller._ps = &ps;
            effect.AddComponent<EffectLifetime>()._ps = &ps;
            *effects[i] = &MakePool<EffectsPool>("die effects " + std::to_string(i), controller);
        }
        Ref<WeaponsPool>* weapons[] = {&pools->_swordsPool, &pools->_shieldsPool, &pools->_axesPool,
                                       &pools->_hammersPool};
        for (int i = 0; i < 4; ++i) {
            SceneObject& w = TemplateObject("weapon " + std::to_string(i));
            auto& weapon = w.AddComponent<DisappearingWeapon>();
            // The index becomes the weapon type, so the pools in the array above must stand in the
            // enum's order.
            weapon._type = static_cast<WeaponType>(i);
            weapon._rigidbody = &w.AddComponent<Rigidbody>();
            *weapons[i] = &MakePool<WeaponsPool>("weapons " + std::to_string(i), weapon);
        }
        SceneObject& b = TemplateObject("blotch");
        b.GetTransform().SetLocalScale({0.8f, 1.0f, 0.8f});
        auto& blotch = b.AddComponent<UnitBlotchController>();
        blotch._spriteRenderer = &b.AddComponent<SpriteRenderer>();
        blotch._spriteRenderer->_color = Color{0.5f, 0.0f, 0.0f, 0.9f};
        pools->_blotchPools.emplace_back(&MakePool<BlotchesPool>("blotches", blotch));
    }

    // A road from cornerA to cornerB with its destination line at cornerB.
    UnitWaypointsHandler& AddRoad(const std::vector<Vector3>& corners, Vector3 destinationAt) {
        SceneObject& line = CreateObject("Destination");
        line.GetTransform().SetPosition(destinationAt);
        auto& box = line.AddComponent<BoxCollider>();
        // As a trigger the box reports units that walk into it and doesn't block them.
        box._isTrigger = true;
        // Centred on the given point, the box reaches 3 to each side in x and 0.5 in z: at (5, -2)
        // it covers x 2 to 8 and z -2.5 to -1.5.
        box._size = {6.0f, 2.0f, 1.0f};
        destination = &line.AddComponent<UnitsDestination>();
        destination->_collider = &box;
        auto& road = CreateObject("Road").AddComponent<UnitWaypointsHandler>();
        road._destination = destination;
        // The corners may be empty and assigned later, once a path is known.
        road.AssignPathCorners(corners);
        return road;
    }

    // The last step isn't shortened: 0.3 s at 0.25 s a frame runs two frames. The small margin
    // keeps rounding in the sum from adding one, and zero seconds runs none.
    void Run(float seconds, float dt = kFrame) {
        for (float t = 0; t < seconds - 1e-6f; t += dt) world.Frame(dt);
    }

    // Members are initialised in order, so the world has to stand before `hub`, whose initialiser
    // creates an object.
    World world;
    GameStatesManager& hub = CreateObject("Hub").AddComponent<GameStatesManager>();
    PoolManager* pools = nullptr;
    UnitsDestination* destination = nullptr;
};

}  // namespace rollway::unitstest
