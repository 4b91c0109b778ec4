#include "engine/app/Application.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <thread>

#include "engine/app/AutoplayLevelGuard.h"
#include "engine/app/EngineComponents.h"
#include "engine/app/RenderSession.h"
#include "engine/services/RunReportData.h"
#include "engine/data/SceneLoader.h"
#include "engine/input/InputState.h"
#include "engine/input/ScriptedInput.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/ui/EventSystemDispatch.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/World.h"
#include "engine/services/ApplicationState.h"
#include "game/GameComponents.h"
#include "game/core/CallbackList.h"
#include "platform/Analytics.h"
#include "platform/Application.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Random.h"

namespace rollway::app {

namespace {

// The game's data files: ROLLWAY_CONTENT when set, else the source tree's data folder.
std::string ContentRootInForce() {
    if (const char* env = std::getenv("ROLLWAY_CONTENT")) return env;
    return data::ContentRoot();
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    size_t idx = static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(idx, v.size() - 1)];
}

}  // namespace

Json BuildReport(const World& world, const std::vector<double>& frameMs) {
    Json r = Json::object();
    r["frames"] = world.TimeConst().frameCount;
    r["game_seconds"] = world.TimeConst().time;
    r["scenes_loaded"] = world.ScenesLoaded();
    r["frame_ms"] = Json{{"median", Percentile(frameMs, 0.5)},
                         {"p99", Percentile(frameMs, 0.99)},
                         {"max", frameMs.empty() ? 0.0 : *std::max_element(frameMs.begin(), frameMs.end())}};
    r["levels"] = RunReportData::Instance().levels;
    Json analytics = Json::array();
    for (const Analytics::Event& e : Analytics::ReportedEvents()) {
        Json params = Json::object();
        for (const auto& [key, value] : e.params) {
            if (std::holds_alternative<int>(value)) params[key] = std::get<int>(value);
            else params[key] = std::get<std::string>(value);
        }
        analytics.push_back(Json{{"event", e.name}, {"params", params}, {"time", e.time}});
    }
    r["analytics"] = analytics;
    return r;
}

bool WriteReport(const std::string& path, const Json& report) {
    std::string text = report.dump(2) + "\n";
    if (path == "-") {
        std::cout << text;
        std::cout.flush();
        return true;
    }
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) {
        Log("Could not write the report to " + path);
        return false;
    }
    return true;
}

int Run(const Options& options) {
    ApplicationState& app = ApplicationState::Get();
    app = ApplicationState{};
    app.testLevel = options.level.value_or(0);
    app.autoplay = options.autoplay;
    app.headless = options.headless;
    RunReportData::Instance().Reset();
    Analytics::Reset();

    if (!options.dataDir.empty()) SetDataFolder(options.dataDir);
    Random::Seed(options.seed.value_or(static_cast<uint32_t>(
        std::chrono::steady_clock::now().time_since_epoch().count() & 0xffffffffu)));
    data::SetContentRoot(ContentRootInForce());

    World world;
    InstallPhysicsSystem(world);
    InstallNavigationSystem(world);
    RegisterEngineComponents();
    RegisterGameComponents();
    data::SceneLoader loader(world);
    std::string error;
    if (!loader.LoadBuild("build.json", error)) {
        std::fprintf(stderr, "rollway: %s\n", error.c_str());
        return 1;
    }
    loader.Install();

    input::InputState input;
    input::InputState::Current() = &input;
    input::ScriptedInput script;
    bool haveScript = !options.scriptPath.empty();
    if (haveScript && !script.LoadFile(options.scriptPath, error)) {
        std::fprintf(stderr, "rollway: --script %s\n", error.c_str());
        input::InputState::Current() = nullptr;
        return 2;
    }
    // Everything but --headless draws: in a window, or offscreen.
    std::unique_ptr<RenderSession> session;
    if (!options.headless) {
        session = RenderSession::Create(options, &error);
        if (!session) {
            std::fprintf(stderr, "rollway: cannot render (%s); --headless runs without rendering\n", error.c_str());
            input::InputState::Current() = nullptr;
            return 1;
        }
        session->SyncScreenSize(input);
        world.Systems().render = [&] { session->Render(world); };
    }
    const bool windowed = session && session->Windowed();
    // The bot plays --levels K levels; a run without a window plays one unless --frames
    // or --seconds say when to stop.
    if (options.autoplay)
        app.autoplayLevels = options.levels.value_or(windowed || options.frames || options.seconds ? 0 : 1);
    // Script "call" events: a named operation on the first active component of a type.
    script.SetCallHandler([](const std::string& type, const std::string& method) {
        for (Component* c : FindComponentsOfType(&detail::CastComponent<Component>, false))
            if (type == c->TypeName() && RunNamedOperation(*c, method)) return;
        Log("Script call " + type + "." + method + ": no active " + type + " has that operation");
    });
    world.Systems().input = [&] {
        if (session) session->PumpInput(input);
        if (haveScript) script.Feed(world.Time().frameCount - 1, world.Time().time, input);
        input.BeginFrame();
        ui::DispatchPointerEvents();
    };

    if (!world.LoadSceneNow(0)) {
        std::fprintf(stderr, "rollway: %s\n", loader.LastError().c_str());
        input::InputState::Current() = nullptr;
        return 1;
    }

    // Headless and offscreen runs are repeatable: a fixed 60 Hz clock unless --fixed-dt
    // says otherwise. The window plays on the real clock (at most 60 frames a second)
    // until it is closed unless --frames or --seconds end it.
    const float dt = options.fixedDt.value_or(1.0f / 60.0f);
    const bool realClock = windowed && !options.fixedDt;
    // A bot that plays a number of levels ends the run itself; the guard only keeps a bot
    // stuck in a level from running for ever.
    const bool botEndsRun = app.autoplayLevels > 0 && !options.frames && !options.seconds;
    const bool guarded = botEndsRun && !windowed;
    AutoplayLevelGuard guard(options.autoplayLevelSeconds);
    // Each level scene adds its entry to the report when it begins.
    const Json& levelsBegun = RunReportData::Instance().levels;
    size_t levelsSeen = 0;
    bool guardFired = false;
    const double seconds = options.seconds.value_or(options.frames || windowed || botEndsRun ? 1e300 : 60.0);
    const auto framePeriod = std::chrono::microseconds(16667);
    auto lastFrame = std::chrono::steady_clock::now();
    std::vector<double> frameMs;
    frameMs.reserve(options.frames ? static_cast<size_t>(*options.frames) : 4096);
    while (!app.quit && !world.LoadFailed()) {
        if (options.frames && world.Time().frameCount >= *options.frames) break;
        if (world.Time().time >= seconds - 1e-9) break;
        if (guarded) {
            if (levelsBegun.size() != levelsSeen) {
                levelsSeen = levelsBegun.size();
                guard.LevelBegan(world.Time().time, levelsSeen ? levelsBegun.back().value("level", 0) : 0);
            }
            if (guard.Expired(world.Time().time)) {
                guardFired = true;
                break;
            }
        }
        auto t0 = std::chrono::steady_clock::now();
        float frameDt = dt;
        if (realClock && world.Time().frameCount > 0)
            frameDt = std::chrono::duration<float>(t0 - lastFrame).count();
        lastFrame = t0;
        world.Frame(frameDt);
        auto t1 = std::chrono::steady_clock::now();
        frameMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        if (windowed) std::this_thread::sleep_until(t0 + framePeriod);
    }

    int status = world.LoadFailed() ? 1 : 0;
    if (world.LoadFailed()) std::fprintf(stderr, "rollway: %s\n", loader.LastError().c_str());
    if (guardFired && !app.quit && !world.LoadFailed()) {
        if (guard.Level() > 0)
            std::fprintf(stderr,
                         "rollway: --autoplay: level %d did not end within %.0f seconds of game time (it began at "
                         "%.1f s); the bot is stuck, ending the run\n",
                         guard.Level(), guard.Allowance(), guard.LevelStart());
        else
            std::fprintf(stderr,
                         "rollway: --autoplay: no level began within %.0f seconds of game time; the bot is stuck, "
                         "ending the run\n",
                         guard.Allowance());
        status = 1;
    }
    if (session && session->ScreenshotOwed()) {
        std::fprintf(stderr, "rollway: no screenshot written to %s (the run ended before frame %ld, or writing failed)\n",
                     session->ScreenshotPath().c_str(), options.screenshotFrame.value_or(1));
        status = 1;
    }
    if (!options.reportPath.empty() && !WriteReport(options.reportPath, BuildReport(world, frameMs))) status = 1;
    input::InputState::Current() = nullptr;
    return status;
}

}  // namespace rollway::app

