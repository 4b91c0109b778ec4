// One 60 Hz frame of towers at work beside a road, firing at 120 units walking up and down
// it, with everything they throw in flight (stones, shells, arrows, balls, flames, bolts,
// hit effects, the towers' sensors):
//   BM_TowersFrame     five catapults and five mortars;
//   BM_AllTowersFrame  two towers of each of the six kinds.
// The units are plain kinematic bodies (their own projectile catchers) moved by the benchmark,
// so the frame measures the towers' share.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/app/EngineComponents.h"
#include "engine/data/SceneLoader.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/World.h"
#include "game/GameComponents.h"
#include "game/core/PoolManager.h"
#include "game/towers/Tower.h"
#include "game/units/AimPoints.h"
#include "game/units/Unit.h"
#include "game/units/UnitProjectileCatcher.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Random.h"

// Counted by the benchmarks' allocator (core_bench.cpp).
extern size_t g_allocations;

namespace {

using namespace rollway;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kUnits = 120;

struct KindPlacement {
    const char* file;
    float x;  // beside the road, on one side or the other
};
// Towers take these entries in turn, so alternating the sign of x also alternates the sides of the
// road.
const KindPlacement kLobbing[] = {{"templates/towers/catapult.template.json", -3.0f},
                                  {"templates/towers/mortar.template.json", 3.0f}};
const KindPlacement kAllKinds[] = {{"templates/towers/catapult.template.json", -3.0f},
                                   {"templates/towers/mortar.template.json", 3.0f},
                                   {"templates/towers/ballista.template.json", -3.0f},
                                   {"templates/towers/cannon.template.json", 3.0f},
                                   {"templates/towers/flamethrower.template.json", -2.6f},
                                   {"templates/towers/tesla.template.json", 2.6f}};

// Holds the world and plain pointers into it: units, speeds and towers are filled once by Build
// and stay valid only while the world keeps those objects. units and speeds are parallel, one
// speed per unit at the same index. Build must succeed before the other public methods are used.
class TowersAtWork {
public:
    // N is deduced from the array, so a longer list of kinds gives more towers without other
    // changes. On failure it returns false at once and leaves the scene partly built.
    template <size_t N>
    bool Build(const KindPlacement (&kinds)[N], int towersPerKind, std::string& error) {
        // Seeded before the first Random::Range below, so each build draws the same unit positions
        // and speeds.
        Random::Seed(5);
        app::RegisterEngineComponents();
        RegisterGameComponents();
        if (!loader.LoadBuild("build.json", error)) return false;
        InstallPhysicsSystem(world);
        loader.Install();

        SceneObject& road = CreateObject("Road");
        // The box is 0.1 thick and centred at -0.7, so its top lies at -0.65, the height at which
        // the units are placed.
        road.GetTransform().SetPosition({0, -0.7f, 0});
        road.AddComponent<BoxCollider>()._size = {30, 0.1f, 40};

        SceneObject* pools = Place("templates/level_tower_pools.template.json", {}, error);
        if (!pools) return false;
        PoolManager& manager = CreateObject("Pool Manager").AddComponent<PoolManager>();
        // PoolAt gives null when the template has no child of that name, and the field is then
        // left empty without an error. The names must match the template's children exactly.
        manager._catapultProjectilesPool = PoolAt<TowerProjectilePool>(*pools, "Catapult Stones");
        manager._mortarProjectilesPool = PoolAt<TowerProjectilePool>(*pools, "Mortar Shells");
        manager._arrowProjectilesPool = PoolAt<TowerProjectilePool>(*pools, "Arrows");
        manager._cannonProjectilesPool = PoolAt<TowerProjectilePool>(*pools, "Cannon Balls");
        manager._catapultProjectileHitEffectsPool = PoolAt<EffectsPool>(*pools, "Catapult Hit Effects");
        manager._mortarProjectileHitEffectsPool = PoolAt<EffectsPool>(*pools, "Mortar Hit Effects");
        manager._cannonProjectileHitEffectsPool = PoolAt<EffectsPool>(*pools, "Cannon Hit Effects");
        manager._teslaDischargeEffectsPool = PoolAt<EffectsPool>(*pools, "Tesla Discharge Effects");
        manager._teslaHitEffectsPool = PoolAt<EffectsPool>(*pools, "Tesla Hit Effects");
        manager._teslaLightningEffectsPool = PoolAt<TeslaEffectsPool>(*pools, "Tesla Lightning Effects");
        manager._lightningStrikeEffectsPool = PoolAt<EffectsPool>(*pools, "Lightning Strike Effects");

        const int count = towersPerKind * static_cast<int>(N);
        for (int i = 0; i < count; ++i) {
            // Kinds repeat every N towers: with six kinds and twelve towers, the catapults are
            // towers 0 and 6.
            const KindPlacement& kind = kinds[static_cast<size_t>(i) % N];
            // Centres each tower in an equal share of the 18 units from -9 to 9. With 12 towers
            // the spacing is 1.5: the first stands at -8.25, the last at 8.25.
            const float z = -9.0f + 18.0f * (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
            SceneObject* tower = Place(kind.file, {kind.x, 0, z}, error);
            if (!tower) return false;
            towers.push_back(tower->GetComponent<Tower>());
        }
        const int unitsLayer = Layers::NameToLayer("Units");
        for (int i = 0; i < kUnits; ++i) {
            SceneObject& o = CreateObject("Unit");
            o.SetLayer(unitsLayer);
            o.GetTransform().SetPosition({Random::Range(-1.2f, 1.2f), -0.65f, Random::Range(-11.0f, 11.0f)});
            auto& capsule = o.AddComponent<CapsuleCollider>();
            capsule._radius = 0.3f;
            capsule._height = 1.2f;
            // Half the height of 1.2, which puts the bottom of the capsule at the unit's origin,
            // level with the road.
            capsule._center = {0, 0.6f, 0};
            // Kinematic, so forces and contacts do not push the unit and its position is the one
            // Frame writes.
            o.AddComponent<Rigidbody>()._isKinematic = true;
            SceneObject& hips = CreateObject("Hips", &o.GetTransform());
            hips.GetTransform().SetLocalPosition({0, 0.5f, 0});
            auto& points = o.AddComponent<AimPoints>();
            points.Hips = &hips;
            Unit& unit = o.AddComponent<Unit>();
            unit._aimPoints = &points;
            unit._hitPoints = 1000000;  // they keep walking: every frame has targets
            auto& catches = o.AddComponent<UnitProjectileCatcher>();
            catches._mainCollider = &capsule;
            catches._catcherCollider = &capsule;
            catches._rigidbody = o.GetComponent<Rigidbody>();
            catches._entity = &unit;
            // Spawned only after its aim points, hit points and catcher are wired up.
            unit.Spawn(o.GetTransform().Position());
            units.push_back(&unit);
            // Even units walk towards positive z and odd ones towards negative z, 60 each way, at
            // 0.6 to 1.4 units a second.
            speeds.push_back(Random::Range(0.6f, 1.4f) * (i % 2 == 0 ? 1.0f : -1.0f));
        }
        return true;
    }

    // Units move before the world steps, so towers and physics work with this frame's positions.
    void Frame() {
        for (size_t i = 0; i < units.size(); ++i) {
            Transform& t = units[i]->GetTransform();
            Vector3 p = t.Position();
            p.z += speeds[i] * kFrame;
            // The position is not clamped, only the direction flips. As the step length is
            // constant, the next frame returns the unit to its last place inside the limits: at
            // speed 1.2 it goes from 10.99 to 11.01 and back to 10.99. With a varying step, a unit
            // could remain outside and flip every frame.
            if (p.z > 11.0f || p.z < -11.0f) speeds[i] = -speeds[i];
            t.SetPosition(p);
        }
        world.Frame(kFrame);
    }

    int TowersAttacking() const {
        int n = 0;
        for (const Tower* t : towers) n += t->AbleToAttack() ? 1 : 0;
        return n;
    }

    // Counts the active objects in the four projectile pools; effects, including the tesla's
    // lightning, are not included. Missing pools and empty entries are skipped, but a pool manager
    // must exist, so Build has to come first.
    int ProjectilesInFlight() {
        int n = 0;
        const PoolManager& m = *PoolManager::Instance;
        for (TowerProjectilePool* pool : {m._catapultProjectilesPool.Get(), m._mortarProjectilesPool.Get(),
                                          m._arrowProjectilesPool.Get(), m._cannonProjectilesPool.Get()})
            if (pool)
                for (const auto& p : pool->_objects) n += p && p->Object().ActiveInHierarchy() ? 1 : 0;
        return n;
    }

private:
    // Loads the template and puts an unrotated copy of it at the given point. Null means the load
    // failed, and error is then passed back through Build.
    SceneObject* Place(const std::string& file, const Vector3& at, std::string& error) {
        SceneObject* tmpl = loader.LoadTemplate(file, error);
        return tmpl ? &Instantiate(*tmpl, at, Quaternion::Identity()) : nullptr;
    }
    template <class P>
    static P* PoolAt(SceneObject& pools, const char* name) {
        Transform* t = pools.GetTransform().Find(name);
        return t ? t->Object().GetComponent<P>() : nullptr;
    }

    World world;
    // Declared after the world it is constructed with, so it is also destroyed before it.
    data::SceneLoader loader{world};
    std::vector<Unit*> units;
    std::vector<float> speeds;
    std::vector<Tower*> towers;
};

template <size_t N>
void RunTowersFrame(benchmark::State& state, const KindPlacement (&kinds)[N], int towersPerKind) {
    // Declared before the scene, so it is still capturing while the scene is torn down.
    ScopedLogCapture quiet;  // units without agents say so once each
    TowersAtWork scene;
    std::string error;
    if (!scene.Build(kinds, towersPerKind, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    // 300 frames are five simulated seconds, run before timing starts.
    for (int i = 0; i < 300; ++i) scene.Frame();  // every tower is aiming and firing
    // Read after the warm-up, so allocations made while building the scene and filling the air are
    // left out of the average.
    const size_t before = g_allocations;
    for (auto _ : state) scene.Frame();
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(g_allocations - before) / static_cast<double>(state.iterations()));
    // This count and the next are taken once, after the last timed frame; they are not averages
    // over the run.
    state.counters["in_flight"] = scene.ProjectilesInFlight();
    state.counters["attacking"] = scene.TowersAttacking();
}

// Two kinds times five gives ten towers.
void BM_TowersFrame(benchmark::State& state) { RunTowersFrame(state, kLobbing, 5); }
// Each repetition builds its own scene, and only the aggregates over the five are reported.
BENCHMARK(BM_TowersFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Six kinds times two gives twelve towers.
void BM_AllTowersFrame(benchmark::State& state) { RunTowersFrame(state, kAllKinds, 2); }
BENCHMARK(BM_AllTowersFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
