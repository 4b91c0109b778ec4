// The terrain as the level runs it: one finger carve step through the scene components,
// and the road check after a stroke (navigation rebuild over floor and blocks, path query).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/navigation/NavigationSystem.h"
#include "engine/scene/World.h"
#include "game/core/GameStatesManager.h"
#include "game/terrain/CapsuleClipShape.h"
#include "game/terrain/CircleClipShape.h"
#include "game/terrain/ClipCostHandler.h"
#include "game/terrain/DestructibleTerrain.h"
#include "game/terrain/PathChecker.h"
#include "platform/Navigation.h"
#include "platform/Rendering.h"

namespace {

using namespace rollway;

constexpr float kFloorY = -0.65f;
constexpr float kStep = 0.3f;  // finger travel between two carves at 60 frames a second

// The level's terrain pieces: stage machine, budget and the default 9 x 16 terrain under
// its mirrored block parent.
struct TerrainScene {
    TerrainScene() {
        CreateObject("Managers").AddComponent<GameStatesManager>();
        budget = &CreateObject("Budget").AddComponent<ClipCostHandler>();
        SceneObject& terrainObject = CreateObject("Terrain");
        terrainObject.SetActive(false);
        SceneObject& blocks = CreateObject("Blocks", &terrainObject.GetTransform());
        blocks.GetTransform().SetLocalScale({1, -1, 1});
        terrain = &terrainObject.AddComponent<DestructibleTerrain>();
        terrain->_clipCostHandler = budget;
        terrain->_terrainParent = &blocks;
        terrainObject.SetActive(true);
        world.Frame(0.02f);
    }
    std::vector<DestructibleBlockData> Snapshot() const {
        std::vector<DestructibleBlockData> data;
        for (const auto& block : terrain->Blocks()) data.push_back(block->GetBlockData());
        return data;
    }

    World world;
    ClipCostHandler* budget = nullptr;
    DestructibleTerrain* terrain = nullptr;
};

// The default stroke from the entrance side to the destination side, cut into the
// capsules a finger carves; arg 1 runs it diagonally across the grid instead.
std::vector<CapsuleClipShape> StrokeSteps(bool diagonal) {
    const Vector3 from{diagonal ? 1.5f : 4.5f, 0.0f, 16.4f};
    const Vector3 to{diagonal ? 7.5f : 4.5f, 0.0f, -0.4f};
    const int steps = static_cast<int>((to - from).Magnitude() / kStep);
    std::vector<CapsuleClipShape> capsules;
    for (int i = 0; i < steps; ++i) {
        capsules.emplace_back(0.6f, 20);
        capsules.back().SetEnds(Vector3::Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)),
                                Vector3::Lerp(from, to, static_cast<float>(i + 1) / static_cast<float>(steps)));
    }
    return capsules;
}

void BM_CarveStroke(benchmark::State& state) {
    TerrainScene scene;
    const std::vector<CapsuleClipShape> stroke = StrokeSteps(state.range(0) != 0);
    const std::vector<DestructibleBlockData> untouched = scene.Snapshot();
    size_t next = 0;
    size_t blocks = 0;
    for (auto _ : state) {
        if (next == stroke.size()) {
            // A new stroke on fresh ground with a full budget; not part of a carve step.
            state.PauseTiming();
            scene.terrain->LoadBlocksData(untouched);
            scene.budget->RestorePoints();
            next = 0;
            state.ResumeTiming();
        }
        scene.terrain->ExecuteClip(stroke[next++], true);
        blocks += scene.terrain->LastRebuiltBlocks().size();
    }
    state.counters["blocks_per_step"] =
        benchmark::Counter(static_cast<double>(blocks), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CarveStroke)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_RoadCheck(benchmark::State& state) {
    TerrainScene scene;
    InstallNavigationSystem(scene.world);
    // Floor under the grid and the entrance platform beyond it (the built-in plane is 10 x 10).
    const struct {
        Vector3 center, scale;
    } grounds[] = {{{4.5f, kFloorY, 6.75f}, {0.94f, 1.0f, 1.85f}}, {{4.5f, kFloorY, 17.75f}, {0.6f, 1.0f, 0.35f}}};
    for (const auto& g : grounds) {
        SceneObject& ground = CreateObject("Floor");
        ground.GetTransform().SetPosition(g.center);
        ground.GetTransform().SetLocalScale(g.scale);
        ground.AddComponent<MeshFilter>()._shape = "plane";
    }
    SceneObject& navigation = CreateObject("Navigation");
    navigation.SetActive(false);
    auto& surface = navigation.AddComponent<NavMeshSurface>();
    surface._layerMask = 1 | (1 << DestructibleBlock::kLayer);
    surface._buildOnStart = false;
    navigation.SetActive(true);
    SceneObject& agentObject = CreateObject("Checker Agent");
    agentObject.SetActive(false);
    agentObject.GetTransform().SetPosition({4.5f, kFloorY, 18.0f});
    auto& agent = agentObject.AddComponent<NavMeshAgent>();
    SceneObject& destination = CreateObject("Destination");
    destination.GetTransform().SetPosition({4.5f, kFloorY, -1.5f});
    SceneObject& checkObject = CreateObject("Road Check");
    checkObject.SetActive(false);
    auto& checker = checkObject.AddComponent<PathChecker>();
    checker._surface = &surface;
    checker._checkerAgent = &agent;
    checker._destination = &destination;
    checker._callGameStatesEvents = true;
    checkObject.SetActive(true);
    scene.world.Frame(0.02f);

    // The default road: a finger-wide channel from the entrance side to the destination side.
    CircleClipShape circle(0.6f, 20);
    for (float z = 16.4f; z > -0.7f; z -= kStep) {
        circle.SetCenter({4.5f, 0.0f, z});
        scene.terrain->ExecuteClip(circle, false);
    }
    checker.CheckDestinationAccessibility();
    if (checker.LastPath().status != NavMeshPathStatus::PathComplete) {
        state.SkipWithError("the default road gives no complete path");
        return;
    }
    for (auto _ : state) {
        checker.CheckDestinationAccessibility();
        benchmark::DoNotOptimize(checker.LastPath().status);
    }
    state.counters["corners"] = static_cast<double>(checker.LastPath().corners.size());
}
BENCHMARK(BM_RoadCheck)->Unit(benchmark::kMillisecond);

}  // namespace
