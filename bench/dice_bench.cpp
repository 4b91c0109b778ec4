// The prediction of one throw of the level's die: a throw-away copy flies, bounces, is
// steered onto its spot and settles, all stepped by hand inside one call, on the first
// level as its data builds it (terrain, table, obstacles, other dice at their start).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/app/EngineComponents.h"
#include "engine/data/SceneLoader.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/World.h"
#include "game/GameComponents.h"
#include "game/dice/CubesManager.h"
#include "game/towers/BallisticLaunch.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Random.h"

namespace {

using namespace rollway;

constexpr float kFrame = 1.0f / 60.0f;

class FirstLevelDice {
public:
    bool Build(std::string& error) {
        Random::Seed(9);
        InstallPhysicsSystem(world);
        InstallNavigationSystem(world);
        app::RegisterEngineComponents();
        RegisterGameComponents();
        if (!loader.LoadBuild("build.json", error)) return false;
        loader.Install();
        if (!world.LoadSceneNow(1)) {
            error = loader.LastError();
            return false;
        }
        for (int i = 0; i < 2; ++i) world.Frame(kFrame);
        manager = FindObjectOfType<CubesManager>();
        if (!manager || manager->CubeThrowers().empty() || !manager->_throwSimulator) {
            error = "the level has no dice";
            return false;
        }
        thrower = manager->CubeThrowers().front().Get();
        // A spot in the middle of the board and a landing point on its near side, as the
        // manager would draw them.
        spot = manager->GetRollMargins().Center();
        fall = spot + Vector3{0.0f, 0.0f, -4.0f};
        origin = thrower->GetTransform().Position();
        force = CalculateShotForce(origin, fall, thrower->_throwAngle, Physics::Gravity().y).velocity;
        torque = -Vector3::Cross((spot - fall).Normalized(), Vector3::Up()) * thrower->_throwTorqueForce;
        return true;
    }

    CubeFacetPoint* Predict() {
        return manager->_throwSimulator->GetSimulatedFacet(origin, force, torque, spot, thrower->_rollDuration,
                                                           thrower->_rollingTorqueForce, thrower->_curve, 1);
    }
    // The copies leave the scene at the end of the frame.
    void EndFrame() { world.Frame(kFrame); }

private:
    World world;
    data::SceneLoader loader{world};
    CubesManager* manager = nullptr;
    CubeThrower* thrower = nullptr;
    Vector3 spot{}, fall{}, origin{}, force{}, torque{};
};

void BM_DicePrediction(benchmark::State& state) {
    FirstLevelDice level;
    std::string error;
    if (!level.Build(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(level.Predict());
        state.PauseTiming();
        level.EndFrame();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DicePrediction)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
