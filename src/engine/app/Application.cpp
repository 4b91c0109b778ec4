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
#include "engine/app/RunRecording.h"
#include "engine/app/StartupChecks.h"
#include "engine/app/StateHashTrace.h"
#include "engine/services/RunReportData.h"
#include "engine/data/SceneLoader.h"
#include "engine/input/InputState.h"
#include "engine/input/ScriptedInput.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/ui/EventSystemDispatch.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/World.h"
#include "engine/services/ApplicationState.h"
#include "engine/storage/DataFolderState.h"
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

Json FrameSummary(const FrameTimeStats& frames) {
    return Json{{"median", frames.PercentileMs(0.5)}, {"p99", frames.PercentileMs(0.99)}, {"max", frames.MaxMs()}};
}

// The frame times of the level entry under way, summed up into levelFrameMs whenever a
// new entry begins: a run of any length keeps one histogram for the whole run and one for
// the level under way.
struct LevelFrameTimes {
    FrameTimeStats current;
    int entry = -1;
    Json summaries = Json::array();

    void Add(int levelEntry, double milliseconds) {
        if (levelEntry != entry) {
            Close();
            entry = levelEntry;
        }
        if (entry >= 0) current.Add(milliseconds);
    }
    void Close() {
        if (entry < 0) return;
        while (static_cast<int>(summaries.size()) < entry) summaries.push_back(FrameSummary(FrameTimeStats{}));
        summaries.push_back(FrameSummary(current));
        current = FrameTimeStats{};
        entry = -1;
    }
};

}  // namespace

Json BuildReport(const World& world, const FrameTimeStats& frameMs, double maxInPlayMs, const Json& levelFrameMs,
                 const StateHashTrace* hashes) {
    Json r = Json::object();
    r["frames"] = world.TimeConst().frameCount;
    r["game_seconds"] = world.TimeConst().time;
    r["scenes_loaded"] = world.ScenesLoaded();
    r["load_ms"] = world.SceneLoadMs();
    r["frame_ms"] = FrameSummary(frameMs);
    // The worst hitch of play itself: a scene load's frame is told apart in load_ms.
    r["frame_ms"]["max_in_play"] = maxInPlayMs;
    const FrameTimeStats& bot = RunReportData::Instance().botDecisionMs;
    r["bot_ms"] = Json{{"median", bot.PercentileMs(0.5)}, {"max", bot.MaxMs()}};
    r["levels"] = RunReportData::Instance().levels;
    // Each level's own frame times, so a slow level shows up even in a long run.
    r["level_frame_ms"] = levelFrameMs;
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
    if (hashes) hashes->AddTo(r);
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

int Run(const Options& given) {
    if (std::string pathError; !CheckRunPaths(given, pathError)) {
        std::fprintf(stderr, "%s\n", pathError.c_str());
        return 2;
    }
    // A replay puts the recorded seed, frame step, level and data folder into the options.
    Options options = given;
    std::string error;
    data::SetContentRoot(ContentRootInForce());
    RunRecording recording;
    if (!recording.Begin(options, error)) {
        std::fprintf(stderr, "rollway: %s\n", error.c_str());
        return 2;
    }
    StateHashTrace hashes(options.hashEvery.value_or(0), options.frames.value_or(0));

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

    World world;
    InstallPhysicsSystem(world);
    InstallNavigationSystem(world);
    RegisterEngineComponents();
    RegisterGameComponents();
    data::SceneLoader loader(world);
    if (!loader.LoadBuild("build.json", error)) {
        std::fprintf(stderr, "rollway: %s\n", error.c_str());
        return 1;
    }
    // The start-up scene hands over to a level scene; without one it would load itself
    // again and again.
    if (const size_t scenes = loader.ScenePaths().size(); scenes < 2) {
        std::fprintf(stderr, "rollway: build.json lists %zu scene(s); it needs the start-up scene and at least one level scene\n",
                     scenes);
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
    auto runCall = [](const std::string& type, const std::string& method) {
        for (Component* c : FindComponentsOfType(&detail::CastComponent<Component>, false))
            if (type == c->TypeName() && RunNamedOperation(*c, method)) return;
        Log("Script call " + type + "." + method + ": no active " + type + " has that operation");
    };
    script.SetCallHandler([&](const std::string& type, const std::string& method) {
        recording.Call(world.Time().frameCount - 1, type, method);
        runCall(type, method);
    });
    world.Systems().input = [&] {
        if (session) session->PumpInput(input);
        if (haveScript) script.Feed(world.Time().frameCount - 1, world.Time().time, input);
        recording.Input(world.Time().frameCount - 1, input, runCall);
        input.BeginFrame();
        ui::DispatchPointerEvents();
    };
    world.Systems().beforeSceneLoad = [&] { hashes.LevelEnds(world); };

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
    FrameTimeStats frameMs;
    double maxInPlayMs = 0.0;
    LevelFrameTimes levelFrameMs;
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
        frameDt = recording.FrameStep(world.Time().frameCount, frameDt, realClock);
        const size_t loadsBefore = world.ScenesLoaded().size();
        world.Frame(frameDt);
        auto t1 = std::chrono::steady_clock::now();
        hashes.AfterFrame(world.Time().frameCount - 1, world);
        recording.AfterFrame(world.Time().frameCount - 1);
        const double ms = std::chrono::duration<double, std::milli>(t1 - t0).count();
        frameMs.Add(ms);
        const double botMs = RunReportData::Instance().TakeBotMsThisFrame();
        if (world.ScenesLoaded().size() == loadsBefore) maxInPlayMs = std::max(maxInPlayMs, ms - botMs);
        // A frame counts for the report's level entry under way when it ends.
        levelFrameMs.Add(static_cast<int>(RunReportData::Instance().levels.size()) - 1, ms);
        if (windowed) std::this_thread::sleep_until(t0 + framePeriod);
    }

    // The saves handed to the writer thread land before the run's files are looked at.
    FinishSaves();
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
    hashes.LevelEnds(world);
    if (!recording.Finish(world.TimeConst().frameCount, error)) {
        std::fprintf(stderr, "rollway: %s\n", error.c_str());
        status = 1;
    }
    // A failed save was told when it happened; a run without a player to see it says
    // so in its status too.
    if (!windowed && storage::FailedWrites() > 0) status = 1;
    levelFrameMs.Close();
    if (!options.reportPath.empty() &&
        !WriteReport(options.reportPath, BuildReport(world, frameMs, maxInPlayMs, levelFrameMs.summaries, &hashes)))
        status = 1;
    input::InputState::Current() = nullptr;
    return status;
}

}  // namespace rollway::app

