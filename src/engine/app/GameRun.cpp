#include "engine/app/GameRun.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "engine/app/Application.h"
#include "engine/app/EngineComponents.h"
#include "engine/app/RenderSession.h"
#include "engine/app/StartupChecks.h"
#include "engine/data/SceneLoader.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/World.h"
#include "engine/services/ApplicationState.h"
#include "engine/storage/DataFolderState.h"
#include "engine/ui/EventSystemDispatch.h"
#include "game/GameComponents.h"
#include "game/core/CallbackList.h"
#include "platform/Analytics.h"
#include "platform/Application.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Random.h"

namespace rollway::app {

namespace {

// A number with a fixed count of decimals, for the run's messages.
std::string Fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// The game's data files: ROLLWAY_CONTENT when set, else the source tree's data folder.
std::string ContentRootInForce() {
    if (const char* env = std::getenv("ROLLWAY_CONTENT")) return env;
    return data::ContentRoot();
}

// CPU time this thread has used, in milliseconds; 0 where the system has no such clock.
double ThreadCpuMs() {
    timespec now{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now) != 0) return 0.0;
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

}  // namespace

Json FrameSummary(const FrameTimeStats& frames) {
    return Json{{"median", frames.PercentileMs(0.5)}, {"p99", frames.PercentileMs(0.99)}, {"max", frames.MaxMs()}};
}

void LevelFrameTimes::Add(int levelEntry, double milliseconds) {
    if (levelEntry != entry) {
        Close();
        entry = levelEntry;
    }
    if (entry >= 0) current.Add(milliseconds);
}

void LevelFrameTimes::Close() {
    if (entry < 0) return;
    while (static_cast<int>(summaries.size()) < entry) summaries.push_back(FrameSummary(FrameTimeStats{}));
    summaries.push_back(FrameSummary(current));
    current = FrameTimeStats{};
    entry = -1;
}

GameRun::GameRun(const Options& options) : options_(options) {}

GameRun::~GameRun() {
    // The session's GL objects and the world's components go before the input state
    // they point at is released.
    session_.reset();
    loader_.reset();
    world_.reset();
    if (input::InputState::Current() == &input_) input::InputState::Current() = nullptr;
}

bool GameRun::Fail(int status) {
    status_ = status;
    finished_ = true;
    if (input::InputState::Current() == &input_) input::InputState::Current() = nullptr;
    return false;
}

bool GameRun::Start() {
    if (std::string pathError; !CheckRunPaths(options_, pathError)) {
        Log(pathError);
        return Fail(2);
    }
    std::string error;
    data::SetContentRoot(ContentRootInForce());
    // A replay puts the recorded seed, frame step, level and data folder into the options.
    if (!recording_.Begin(options_, error)) {
        Log("rollway: " + error);
        return Fail(2);
    }
    hashes_ = std::make_unique<StateHashTrace>(options_.hashEvery.value_or(0), options_.frames.value_or(0));

    ApplicationState& app = ApplicationState::Get();
    app = ApplicationState{};
    app.testLevel = options_.level.value_or(0);
    app.autoplay = options_.autoplay;
    app.headless = options_.headless;
    RunReportData::Instance().Reset();
    Analytics::Reset();

    if (!options_.dataDir.empty()) SetDataFolder(options_.dataDir);
    Random::Seed(options_.seed.value_or(static_cast<uint32_t>(
        std::chrono::steady_clock::now().time_since_epoch().count() & 0xffffffffu)));

    world_ = std::make_unique<World>();
    World& world = *world_;
    InstallPhysicsSystem(world);
    InstallNavigationSystem(world);
    RegisterEngineComponents();
    RegisterGameComponents();
    loader_ = std::make_unique<data::SceneLoader>(world);
    if (!loader_->LoadBuild("build.json", error)) {
        Log("rollway: " + error);
        return Fail(1);
    }
    // The start-up scene hands over to a level scene; without one it would load itself
    // again and again.
    if (const size_t scenes = loader_->ScenePaths().size(); scenes < 2) {
        Log("rollway: build.json lists " + std::to_string(scenes) +
            " scene(s); it needs the start-up scene and at least one level scene");
        return Fail(1);
    }
    loader_->Install();

    input::InputState::Current() = &input_;
    haveScript_ = !options_.scriptPath.empty();
    if (haveScript_ && !script_.LoadFile(options_.scriptPath, error)) {
        Log("rollway: --script " + error);
        return Fail(2);
    }
    // Everything but --headless draws: in a window, or offscreen.
    if (!options_.headless) {
        session_ = RenderSession::Create(options_, &error);
        if (!session_) {
            Log("rollway: cannot render (" + error + "); --headless runs without rendering");
            return Fail(1);
        }
        session_->SyncScreenSize(input_);
        world.Systems().render = [this] { session_->Render(*world_); };
    }
    const bool windowed = Windowed();
    // The bot plays --levels K levels; a run without a window plays one unless --frames
    // or --seconds say when to stop.
    if (options_.autoplay)
        app.autoplayLevels = options_.levels.value_or(windowed || options_.frames || options_.seconds ? 0 : 1);
    // Script "call" events: a named operation on the first active component of a type.
    auto runCall = [](const std::string& type, const std::string& method) {
        for (Component* c : FindComponentsOfType(&detail::CastComponent<Component>, false))
            if (type == c->TypeName() && RunNamedOperation(*c, method)) return;
        Log("Script call " + type + "." + method + ": no active " + type + " has that operation");
    };
    script_.SetCallHandler([this, runCall](const std::string& type, const std::string& method) {
        recording_.Call(world_->Time().frameCount - 1, type, method);
        runCall(type, method);
    });
    world.Systems().input = [this, runCall] {
        if (session_) session_->PumpInput(input_);
        if (haveScript_) script_.Feed(world_->Time().frameCount - 1, world_->Time().time, input_);
        recording_.Input(world_->Time().frameCount - 1, input_, runCall);
        input_.BeginFrame();
        ui::DispatchPointerEvents();
    };
    world.Systems().beforeSceneLoad = [this] { hashes_->LevelEnds(*world_); };
    world.Systems().afterSceneLoad = [this] {
        if (session_) session_->PrepareLoadedScene();
    };

    if (!world.LoadSceneNow(0)) {
        Log("rollway: " + loader_->LastError());
        return Fail(1);
    }

    // Headless and offscreen runs are repeatable: a fixed 60 Hz clock unless --fixed-dt
    // says otherwise. The window plays on the real clock (at most 60 frames a second)
    // until it is closed unless --frames or --seconds end it.
    dt_ = options_.fixedDt.value_or(1.0f / 60.0f);
    realClock_ = windowed && !options_.fixedDt;
    // A bot that plays a number of levels ends the run itself; the guard only keeps a bot
    // stuck in a level from running for ever.
    const bool botEndsRun = app.autoplayLevels > 0 && !options_.frames && !options_.seconds;
    guarded_ = botEndsRun && !windowed;
    guard_.emplace(options_.autoplayLevelSeconds);
    seconds_ = options_.seconds.value_or(options_.frames || windowed || botEndsRun ? 1e300 : 60.0);
    lastFrame_ = std::chrono::steady_clock::now();
    return true;
}

bool GameRun::Windowed() const { return session_ && session_->Windowed(); }

bool GameRun::Step() {
    if (finished_) return false;
    World& world = *world_;
    if (ApplicationState::Get().quit || world.LoadFailed()) return false;
    if (options_.frames && world.Time().frameCount >= *options_.frames) return false;
    if (world.Time().time >= seconds_ - 1e-9) return false;
    if (guarded_) {
        // Each level scene adds its entry to the report when it begins.
        const Json& levelsBegun = RunReportData::Instance().levels;
        if (levelsBegun.size() != levelsSeen_) {
            levelsSeen_ = levelsBegun.size();
            guard_->LevelBegan(world.Time().time, levelsSeen_ ? levelsBegun.back().value("level", 0) : 0);
        }
        if (guard_->Expired(world.Time().time)) {
            guardFired_ = true;
            return false;
        }
    }
    auto t0 = std::chrono::steady_clock::now();
    const double cpu0 = ThreadCpuMs();
    float frameDt = dt_;
    if (realClock_ && world.Time().frameCount > 0) frameDt = std::chrono::duration<float>(t0 - lastFrame_).count();
    lastFrame_ = t0;
    frameDt = recording_.FrameStep(world.Time().frameCount, frameDt, realClock_);
    const size_t loadsBefore = world.ScenesLoaded().size();
    world.Frame(frameDt);
    auto t1 = std::chrono::steady_clock::now();
    const double cpuMs = ThreadCpuMs() - cpu0;
    hashes_->AfterFrame(world.Time().frameCount - 1, world);
    recording_.AfterFrame(world.Time().frameCount - 1);
    const double ms = std::chrono::duration<double, std::milli>(t1 - t0).count();
    frameMs_.Add(ms);
    const double botMs = RunReportData::Instance().TakeBotMsThisFrame();
    if (world.ScenesLoaded().size() == loadsBefore) {
        worstPlay_.wallMs = std::max(worstPlay_.wallMs, ms - botMs);
        // Where the thread's CPU clock is missing (0 every time), the wall clock stands in.
        worstPlay_.cpuMs = std::max(worstPlay_.cpuMs, (cpu0 > 0.0 ? cpuMs : ms) - botMs);
    }
    // A frame counts for the report's level entry under way when it ends.
    levelFrameMs_.Add(static_cast<int>(RunReportData::Instance().levels.size()) - 1, ms);
    return true;
}

Json GameRun::Report() const {
    LevelFrameTimes levels = levelFrameMs_;
    levels.Close();
    return BuildReport(*world_, frameMs_, worstPlay_, levels.summaries, hashes_.get());
}

int GameRun::Finish() {
    if (finished_) return status_;
    finished_ = true;
    World& world = *world_;
    int status = world.LoadFailed() ? 1 : 0;
    if (world.LoadFailed()) Log("rollway: " + loader_->LastError());
    if (guardFired_ && !ApplicationState::Get().quit && !world.LoadFailed()) {
        if (guard_->Level() > 0)
            Log("rollway: --autoplay: level " + std::to_string(guard_->Level()) + " did not end within " +
                Fixed(guard_->Allowance(), 0) + " seconds of game time (it began at " + Fixed(guard_->LevelStart(), 1) +
                " s); the bot is stuck, ending the run");
        else
            Log("rollway: --autoplay: no level began within " + Fixed(guard_->Allowance(), 0) +
                " seconds of game time; the bot is stuck, ending the run");
        status = 1;
    }
    if (session_ && session_->ScreenshotOwed()) {
        Log("rollway: no screenshot written to " + session_->ScreenshotPath() + " (the run ended before frame " +
            std::to_string(options_.screenshotFrame.value_or(1)) + ", or writing failed)");
        status = 1;
    }
    hashes_->LevelEnds(world);
    // The saves handed to the writer thread land before the run's files are looked at.
    FinishSaves();
    std::string error;
    if (!recording_.Finish(world.TimeConst().frameCount, error)) {
        Log("rollway: " + error);
        status = 1;
    }
    // A failed save was told when it happened; a run without a player to see it says
    // so in its status too.
    if (!Windowed() && storage::FailedWrites() > 0) status = 1;
    levelFrameMs_.Close();
    if (!options_.reportPath.empty() &&
        !WriteReport(options_.reportPath, BuildReport(world, frameMs_, worstPlay_, levelFrameMs_.summaries, hashes_.get())))
        status = 1;
    input::InputState::Current() = nullptr;
    status_ = status;
    return status;
}

}  // namespace rollway::app
