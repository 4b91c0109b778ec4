// One frame of the first level, loaded from the game's data as the program loads it,
// walked and drawn by the SceneRenderer offscreen at 1080 x 1920.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/app/EngineComponents.h"
#include "engine/data/JsonFields.h"
#include "engine/data/SceneLoader.h"
#include "engine/input/InputState.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/GlContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/scene/World.h"
#include "game/GameComponents.h"

using namespace rollway;
using namespace rollway::render;

namespace {

constexpr int kLevelScene = 1;

// Build must return true before DrawFrame is called, because scene and renderer stay null until
// then. The loader takes the world at construction, so world has to stay declared above it.
struct LevelScene {
    input::InputState input;
    World world;
    data::SceneLoader loader{world};
    std::unique_ptr<GlContext> context;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<SceneRenderer> scene;
    std::string error;

    // Stops at the first step that fails and leaves the reason in error; whatever was already
    // created is released by the destructor.
    bool Build() {
        input.SetScreenSize(1080, 1920);
        input::InputState::Current() = &input;
        data::SetContentRoot(data::ContentRoot());
        InstallPhysicsSystem(world);
        InstallNavigationSystem(world);
        app::RegisterEngineComponents();
        RegisterGameComponents();
        if (!loader.LoadBuild("build.json", error)) return false;
        loader.Install();
        // The hook captures this, so the object has to stay at one address for as long as the
        // world runs frames.
        world.Systems().input = [this] { input.BeginFrame(); };

        GlContextOptions options;
        options.width = 1080;
        options.height = 1920;
        options.offscreen = true;
        context = GlContext::Create(options, &error);
        if (!context) return false;
        renderer = Renderer::Create(*context, {}, &error);
        if (!renderer) return false;
        scene = std::make_unique<SceneRenderer>(*renderer);

        // The load itself reports only success or failure, so the reason is fetched from the
        // loader.
        if (!world.LoadSceneNow(kLevelScene)) {
            error = loader.LastError();
            return false;
        }
        // Let the level start: managers wake, the interface lays out, the board is built.
        for (int i = 0; i < 30; ++i) world.Frame(1.0f / 60.0f);
        return true;
    }
    // Releases in reverse order of creation, since the scene renderer uses the renderer and the
    // renderer uses the context. After a failed Build some of these are null, and resetting them
    // does nothing. The global input pointer is cleared because it points at a member of this
    // object.
    ~LevelScene() {
        scene.reset();
        renderer.reset();
        context.reset();
        input::InputState::Current() = nullptr;
    }

    // The world is not advanced here, so repeated calls draw the same game state and simulation
    // time stays out of the measurement.
    void DrawFrame() {
        scene->Render(world);
        renderer->Finish();
        renderer->Present();
    }
};

void BM_RenderFrame(benchmark::State& state) {
    LevelScene level;
    if (!level.Build()) {
        state.SkipWithError(("level scene not rendered: " + level.error).c_str());
        return;
    }
    for (int i = 0; i < 3; ++i) level.DrawFrame();   // uploads, fonts and buffer growth
    // Optional picture of the frame, taken before the timed loop. The screenshot is saved between
    // drawing and Present.
    if (const char* png = std::getenv("ROLLWAY_LEVEL_BENCH_PNG")) {
        level.scene->Render(level.world);
        level.renderer->SaveScreenshot(png);
        level.renderer->Present();
    }
    for (auto _ : state) level.DrawFrame();
    const RenderStats& stats = level.renderer->Stats();
    // A rate counter is divided by the elapsed time: 600 iterations in 3 seconds show as 200.
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["triangles"] = stats.triangles;
    state.counters["drawCalls"] = stats.drawCalls;
    state.counters["uiQuads"] = stats.uiQuads;
}
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace
