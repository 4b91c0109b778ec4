// A running wave on a board of the level's templates:
//   BM_WaveFrame        one 60 Hz frame of 120 units walking their road over the floor
//                       (movement routines, walk animation, crowd, kinematic bodies, the
//                       destination's trigger), towers absent;
//   BM_WaveFrame300     the same with 300 units and two towers of each of the six kinds
//                       beside the road firing at them (the units do not die, so the wave
//                       stays whole);
//   BM_PooledUnitCreation  a unit taken from a pool that has no free one, so the pool
//                       copies its template (copy_allocs), and spawned for the first time.
// Each counts heap allocations (allocs_per_frame, allocs_per_unit).
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <type_traits>
#include <string>
#include <vector>

#include "engine/app/EngineComponents.h"
#include "engine/data/SceneLoader.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/World.h"
#include "game/GameComponents.h"
#include "game/core/GameStatesManager.h"
#include "game/core/PoolManager.h"
#include "game/towers/Tower.h"
#include "game/units/UnitSpawner.h"
#include "game/units/UnitWaypointsHandler.h"
#include "game/units/UnitsManager.h"
#include "platform/Log.h"
#include "platform/Navigation.h"
#include "platform/Physics.h"
#include "platform/Random.h"
#include "platform/Rendering.h"

// Counted by the benchmarks' allocator (core_bench.cpp).
extern size_t g_allocations;

namespace {

using namespace rollway;

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kFloorY = -0.65f;

// Towers beside the winding road, two of each kind, on both sides of its legs.
struct TowerPlacement {
    const char* file;
    Vector3 at;
};
const TowerPlacement kTowers[] = {
    {"templates/towers/catapult.template.json", {0.2f, kFloorY, 16.5f}},
    {"templates/towers/mortar.template.json", {8.8f, kFloorY, 13.0f}},
    {"templates/towers/ballista.template.json", {4.5f, kFloorY, 12.0f}},
    {"templates/towers/cannon.template.json", {0.2f, kFloorY, 10.0f}},
    {"templates/towers/flamethrower.template.json", {4.5f, kFloorY, 8.0f}},
    {"templates/towers/tesla.template.json", {8.8f, kFloorY, 6.0f}},
    {"templates/towers/catapult.template.json", {4.5f, kFloorY, 4.0f}},
    {"templates/towers/mortar.template.json", {0.2f, kFloorY, 2.0f}},
    {"templates/towers/ballista.template.json", {8.8f, kFloorY, 0.5f}},
    {"templates/towers/cannon.template.json", {0.2f, kFloorY, -1.5f}},
    {"templates/towers/flamethrower.template.json", {8.8f, kFloorY, 17.5f}},
    {"templates/towers/tesla.template.json", {0.2f, kFloorY, 13.0f}},
};

class RunningWave {
public:
    explicit RunningWave(int units = 120) : waveUnits(units) {}

    bool Build(std::string& error) {
        Random::Seed(3);
        InstallPhysicsSystem(world);
        InstallNavigationSystem(world);
        app::RegisterEngineComponents();
        RegisterGameComponents();
        if (!loader.LoadBuild("build.json", error)) return false;
        loader.Install();
        hub = &CreateObject("Hub").AddComponent<GameStatesManager>();

        // The board's floor, walkable from the entrance platform to the destination line.
        SceneObject& floor = CreateObject("Floor");
        auto mesh = std::make_shared<MeshData>();
        mesh->vertices = {{-0.2f, kFloorY, -2.5f}, {-0.2f, kFloorY, 19.5f}, {9.2f, kFloorY, 19.5f}, {9.2f, kFloorY, -2.5f}};
        mesh->triangles = {0, 1, 2, 0, 2, 3};
        floor.AddComponent<MeshFilter>().SetMesh(mesh);
        auto& box = floor.AddComponent<BoxCollider>();
        box._size = {9.4f, 0.1f, 22.0f};
        box._center = {4.5f, kFloorY - 0.05f, 8.5f};
        auto& surface = CreateObject("Navigation").AddComponent<NavMeshSurface>();
        surface._layerMask = 1;
        surface._buildOnStart = false;
        if (!surface.BuildNavMesh()) {
            error = "no navigation mesh";
            return false;
        }

        SceneObject* units = loader.LoadTemplate("templates/level_units.template.json", error);
        if (!units) return false;
        Instantiate(*units);
        world.Frame(kFrame);
        spawner = FindObjectOfType<UnitSpawner>();
        manager = FindObjectOfType<UnitsManager>();
        if (!spawner || !manager || spawner->SpawnPoints().size() != 1) {
            error = "the units template has no spawner";
            return false;
        }
        // The road the check would hand over.
        road = &CreateObject("Road").AddComponent<UnitWaypointsHandler>();
        NavMeshPath path;
        const Vector3 entrance = spawner->SpawnPoints()[0]->GetTransform().Position();
        if (!NavMesh::CalculatePath(entrance, {4.5f, kFloorY, -1.5f}, path) ||
            path.status != NavMeshPathStatus::PathComplete) {
            error = "no road to the destination";
            return false;
        }
        // A winding road, so the wave stays on the field long enough.
        road->AssignPathCorners(std::vector<Vector3>{entrance, {1.5f, kFloorY, 14}, {7.5f, kFloorY, 10},
                                                     {1.5f, kFloorY, 6}, {7.5f, kFloorY, 2}, {4.5f, kFloorY, -1.5f}});
        spawner->SpawnPoints()[0]->_waypoints = road;
        hub->PlayerAttacked.Subscribe([this](int) { ++arrivals; });
        return true;
    }

    // Towers beside the road and their projectiles' pools; the units cannot be killed.
    bool AddTowers(std::string& error) {
        SceneObject* tmpl = loader.LoadTemplate("templates/level_tower_pools.template.json", error);
        PoolManager* poolManager = PoolManager::Instance.Get();
        if (!tmpl || !poolManager) return false;
        SceneObject& pools = Instantiate(*tmpl);
        auto pool = [&pools](const char* name) { return pools.GetTransform().Find(name); };
        auto set = [&](auto& field, const char* name) {
            using P = std::remove_reference_t<decltype(*field.Get())>;
            if (Transform* t = pool(name)) field = t->Object().GetComponent<P>();
        };
        set(poolManager->_catapultProjectilesPool, "Catapult Stones");
        set(poolManager->_mortarProjectilesPool, "Mortar Shells");
        set(poolManager->_arrowProjectilesPool, "Arrows");
        set(poolManager->_cannonProjectilesPool, "Cannon Balls");
        set(poolManager->_catapultProjectileHitEffectsPool, "Catapult Hit Effects");
        set(poolManager->_mortarProjectileHitEffectsPool, "Mortar Hit Effects");
        set(poolManager->_cannonProjectileHitEffectsPool, "Cannon Hit Effects");
        set(poolManager->_teslaDischargeEffectsPool, "Tesla Discharge Effects");
        set(poolManager->_teslaHitEffectsPool, "Tesla Hit Effects");
        set(poolManager->_teslaLightningEffectsPool, "Tesla Lightning Effects");
        set(poolManager->_lightningStrikeEffectsPool, "Lightning Strike Effects");
        for (const Ref<UnitsPool>* p : UnitPools(*poolManager)) {
            if (Unit* original = (*p)->_template.Get()) original->_hitPoints = 1000000000;
            for (const Ref<Unit>& u : (*p)->_objects)
                if (u) u->_hitPoints = 1000000000;
        }
        for (const TowerPlacement& t : kTowers) {
            SceneObject* tower = loader.LoadTemplate(t.file, error);
            if (!tower) return false;
            towers.push_back(Instantiate(*tower, t.at, Quaternion::Identity()).GetComponent<Tower>());
        }
        return true;
    }

    static std::array<const Ref<UnitsPool>*, 6> UnitPools(const PoolManager& pools) {
        return {&pools._smallUnitsPool, &pools._armoredSmallUnitsPool, &pools._mediumUnitsPool,
                &pools._armoredMediumUnitsPool, &pools._bigUnitsPool, &pools._armoredBigUnitsPool};
    }

    int TowersAttacking() const {
        int n = 0;
        for (const Tower* t : towers) n += t && t->AbleToAttack() ? 1 : 0;
        return n;
    }

    // Sends a fresh wave and lets it spread out until every unit walks.
    void Restart() {
        if (PoolManager* pools = PoolManager::Instance.Get()) {
            for (const Ref<UnitsPool>* p : UnitPools(*pools))
                for (const Ref<Unit>& u : (*p)->_objects)
                    if (u && u->Object().ActiveSelf()) u->Object().SetActive(false);
        }
        manager = &CreateObject("Units Manager").AddComponent<UnitsManager>();
        manager->_spawner = spawner;
        spawner->_unitsManager = manager;
        UnitsSpawnSettings row;
        row.SpawnersUnitsCount = {waveUnits};
        row.SpawnCooldown = 0.05f;
        spawner->InitializeSettings(row);
        hub->CallStartSpawnEnemies();
        while (spawner->HasUnits()) world.Frame(kFrame);
        for (int i = 0; i < 60; ++i) world.Frame(kFrame);
        arrivals = 0;
    }

    double MeanZ() const {
        double sum = 0;
        for (const Ref<Unit>& u : manager->Units()) sum += u->GetTransform().Position().z;
        return manager->Units().empty() ? 0.0 : sum / static_cast<double>(manager->Units().size());
    }

    World world;
    data::SceneLoader loader{world};
    GameStatesManager* hub = nullptr;
    UnitSpawner* spawner = nullptr;
    UnitsManager* manager = nullptr;
    UnitWaypointsHandler* road = nullptr;
    std::vector<Tower*> towers;
    int waveUnits;
    int arrivals = 0;
};

void RunWaveFrames(benchmark::State& state, int units, bool towers) {
    SetLogSink([](std::string_view) {});
    RunningWave wave(units);
    std::string error;
    if (!wave.Build(error) || (towers && !wave.AddTowers(error))) {
        SetLogSink({});
        state.SkipWithError(error.c_str());
        return;
    }
    wave.Restart();
    const double startZ = wave.MeanZ();
    int restarts = 0;
    size_t allocations = 0;
    for (auto _ : state) {
        const size_t before = g_allocations;
        wave.world.Frame(kFrame);
        allocations += g_allocations - before;
        if (wave.arrivals > 0) {
            // The head of the wave has arrived: start a full one again, untimed.
            state.PauseTiming();
            wave.Restart();
            ++restarts;
            state.ResumeTiming();
        }
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["units"] = static_cast<double>(wave.manager->UnitsOnField());
    state.counters["restarts"] = restarts;
    // How far down the board the wave has come since it was measured: it walks.
    state.counters["advance"] = restarts ? 0.0 : startZ - wave.MeanZ();
    if (towers) state.counters["attacking"] = wave.TowersAttacking();
    SetLogSink({});
}

// A fixed number of frames: every repetition plays the same stretch of the same wave (the
// world is built afresh from one seed), so repetitions and builds compare like with like.
constexpr int kWaveFrames = 1200;

void BM_WaveFrame(benchmark::State& state) { RunWaveFrames(state, 120, false); }
BENCHMARK(BM_WaveFrame)->Unit(benchmark::kMillisecond)->Iterations(kWaveFrames)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_WaveFrame300(benchmark::State& state) { RunWaveFrames(state, 300, true); }
BENCHMARK(BM_WaveFrame300)->Unit(benchmark::kMillisecond)->Iterations(kWaveFrames / 2)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_PooledUnitCreation(benchmark::State& state) {
    SetLogSink([](std::string_view) {});
    RunningWave wave;
    std::string error;
    if (!wave.Build(error) || !PoolManager::Instance) {
        SetLogSink({});
        state.SkipWithError(error.empty() ? "no pools" : error.c_str());
        return;
    }
    PoolManager& pools = *PoolManager::Instance;
    const Vector3 entrance = wave.spawner->SpawnPoints()[0]->GetTransform().Position();
    size_t allocations = 0;
    size_t copying = 0;
    for (auto _ : state) {
        const size_t before = g_allocations;
        // Every unit taken so far is on the field, so the pool makes a new one.
        Unit* unit = pools.GetUnitByType(UnitType::Small, false);
        copying += g_allocations - before;
        unit->Spawn(entrance);
        allocations += g_allocations - before;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["allocs_per_unit"] = static_cast<double>(allocations) / n;
    state.counters["copy_allocs"] = static_cast<double>(copying) / n;
    SetLogSink({});
}
BENCHMARK(BM_PooledUnitCreation)->Unit(benchmark::kMillisecond)->Iterations(100);

}  // namespace
