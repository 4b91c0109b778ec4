// Loading a level scene after the first, as the program does when the player presses on:
// the level before it unloaded, the new one built from its file and its templates (read
// once already, by the first level), woken, and its components started in the frame after.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/app/EngineComponents.h"
#include "engine/data/SceneLoader.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/World.h"
#include "game/GameComponents.h"
#include "platform/Files.h"
#include "platform/Random.h"

namespace {

using namespace rollway;

constexpr float kFrame = 1.0f / 60.0f;

void BM_LevelLoad(benchmark::State& state) {
    // Saves go to a folder of the benchmark's own.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "rollway-bench-level-load";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    SetDataFolder(folder.string());
    {
        Random::Seed(3);
        World world;
        InstallPhysicsSystem(world);
        InstallNavigationSystem(world);
        app::RegisterEngineComponents();
        RegisterGameComponents();
        data::SceneLoader loader(world);
        std::string error;
        if (!loader.LoadBuild("build.json", error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        loader.Install();
        // The start-up scene hands over to the first level in its first frame.
        if (!world.LoadSceneNow(0)) {
            state.SkipWithError(loader.LastError().c_str());
            return;
        }
        for (int i = 0; i < 3; ++i) world.Frame(kFrame);
        const int scenes = world.SceneCount();
        int next = 2;
        for (auto _ : state) {
            if (!world.LoadSceneNow(next)) {
                state.SkipWithError(loader.LastError().c_str());
                break;
            }
            world.Frame(kFrame);  // the new level's start hooks
            next = next + 1 < scenes ? next + 1 : 2;
        }
    }
    SetDataFolder("");
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_LevelLoad)->Unit(benchmark::kMillisecond);

}  // namespace
