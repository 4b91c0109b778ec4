#include "engine/app/Application.h"

#include <chrono>
#include <fstream>
#include <iostream>
#include <thread>

#include "engine/app/GameRun.h"
#include "engine/app/StateHashTrace.h"
#include "engine/scene/World.h"
#include "platform/Analytics.h"
#include "platform/Log.h"

namespace rollway::app {

Json BuildReport(const World& world, const FrameTimeStats& frameMs, const WorstPlayFrame& worstPlay, const Json& levelFrameMs,
                 const StateHashTrace* hashes) {
    Json r = Json::object();
    r["frames"] = world.TimeConst().frameCount;
    r["game_seconds"] = world.TimeConst().time;
    r["scenes_loaded"] = world.ScenesLoaded();
    r["load_ms"] = world.SceneLoadMs();
    r["frame_ms"] = FrameSummary(frameMs);
    // The worst hitch of play itself: a scene load's frame is told apart in load_ms.
    r["frame_ms"]["max_in_play"] = worstPlay.wallMs;
    r["frame_ms"]["max_in_play_cpu"] = worstPlay.cpuMs;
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
    // Replacing any byte that is not UTF-8 keeps serialising from ever throwing.
    std::string text = report.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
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
    GameRun run(options);
    if (!run.Start()) return run.Status();
    // A window's frames come at most 60 a second; other runs go as fast as they can.
    const bool windowed = run.Windowed();
    for (;;) {
        const auto t0 = std::chrono::steady_clock::now();
        if (!run.Step()) break;
        if (windowed) std::this_thread::sleep_until(t0 + GameRun::kFramePeriod);
    }
    return run.Finish();
}

}  // namespace rollway::app

