// The program run as `rollway --headless --autoplay --levels K --seed 1 --data-dir D --report R`
// (in-process): the bot plays K levels through every stage to their end, and what the
// report says agrees with the analytics file and the saved progress.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "platform/Files.h"
#include "support/ReportTimings.h"
#include "support/TempDataFolder.h"
#include "platform/Log.h"

namespace rollway {
namespace {

constexpr int kLevels = 3;

using nlohmann::json;

struct AutoplayRun {
    int status = -1;
    json report;
    std::vector<json> analytics;  // the lines of analytics.jsonl
    json player;                  // Saved Player Data.json
    json tutorial;                // Saved Tutorial Data.json
    json prefs;                   // prefs.json
};

AutoplayRun RunBot(const std::string& dataDir, int levels, double levelSeconds = 900.0) {
    std::filesystem::create_directories(dataDir);
    app::Options o;
    o.headless = true;
    o.autoplay = true;
    o.levels = levels;
    o.seed = 1;
    o.dataDir = dataDir;
    o.reportPath = dataDir + "/report.json";
    o.autoplayLevelSeconds = levelSeconds;
    AutoplayRun run;
    run.status = app::Run(o);
    if (auto text = ReadWholeFile(o.reportPath)) run.report = json::parse(*text);
    if (auto text = ReadWholeFile(dataDir + "/analytics.jsonl")) {
        std::istringstream lines(*text);
        for (std::string line; std::getline(lines, line);)
            if (!line.empty()) run.analytics.push_back(json::parse(line));
    }
    if (auto text = ReadWholeFile(dataDir + "/Saved Player Data.json")) run.player = json::parse(*text);
    if (auto text = ReadWholeFile(dataDir + "/prefs.json")) run.prefs = json::parse(*text);
    if (auto text = ReadWholeFile(dataDir + "/Saved Tutorial Data.json")) run.tutorial = json::parse(*text);
    return run;
}

// Whether the stages hold the wanted ones in this order (others may come between).
bool InOrder(const json& stages, const std::vector<std::string>& wanted) {
    size_t next = 0;
    for (const json& s : stages)
        if (next < wanted.size() && s == wanted[next]) ++next;
    return next == wanted.size();
}

TEST(AutoplayRunTest, BotPlaysLevelsToTheirEndAndTheSavesAgreeWithTheReport) {
    testing_support::TempDataFolder folder;
    const AutoplayRun run = RunBot(folder.Path().string(), kLevels);
    ASSERT_EQ(run.status, 0);
    const json& levels = run.report["levels"];
    // The last press loads the next level's scene, and the run ends there.
    ASSERT_EQ(levels.size(), static_cast<size_t>(kLevels) + 1) << levels.dump(1);
    EXPECT_EQ(levels.back()["stages"], json::array({"LevelStart"}));

    int expectedLevel = 1;
    std::vector<json> starts, finishes;
    for (const json& e : run.analytics) (e["event"] == "level_start" ? starts : finishes).push_back(e);
    ASSERT_EQ(starts.size(), static_cast<size_t>(kLevels));
    ASSERT_EQ(finishes.size(), static_cast<size_t>(kLevels));
    for (int i = 0; i < kLevels; ++i) {
        SCOPED_TRACE("level entry " + std::to_string(i));
        const json& level = levels[static_cast<size_t>(i)];
        EXPECT_EQ(level["level"], expectedLevel);
        EXPECT_EQ(level["stages"].front(), "LevelStart");
        EXPECT_TRUE(InOrder(level["stages"], {"TowersRolling", "TowersSpawned", "DrawingPath", "Defense", "Endgame"}))
            << level["stages"].dump();
        EXPECT_EQ(level["stages"].back(), "Endgame");
        ASSERT_TRUE(level["result"] == "win" || level["result"] == "lose") << level.dump(1);
        const bool won = level["result"] == "win";

        // The dice and the towers they built.
        ASSERT_TRUE(level.contains("dice")) << level.dump(1);
        EXPECT_GE(level["dice"]["count"].get<int>(), 1);
        EXPECT_EQ(level["dice"]["rolled"].size(), level["dice"]["count"].get<size_t>());
        EXPECT_EQ(level["towers"].size(), level["dice"]["count"].get<size_t>());
        EXPECT_TRUE(level.contains("rerolls"));

        // The wave ran: a win leaves no unit on the field.
        const json& units = level["units"];
        EXPECT_GT(units["spawned"].get<int>(), 0);
        if (won) {
            EXPECT_EQ(units["killed"].get<int>() + units["arrived"].get<int>(), units["spawned"].get<int>());
        }
        const json& money = level["money"];
        EXPECT_EQ(money["end"].get<int>(),
                  money["start"].get<int>() - money["spent"].get<int>() + money["reward"].get<int>());
        // Upgrades are sold before the first tap from level 2 on; the entry holds the grades played with.
        ASSERT_EQ(level["upgrades"].size(), 3u) << level.dump(1);
        if (expectedLevel == 1) EXPECT_EQ(level["upgrades"], json::array({0, 0, 0}));
        EXPECT_TRUE(level.contains("taps"));
        if (i > 0) {
            EXPECT_EQ(level["money"]["start"], levels[static_cast<size_t>(i - 1)]["money"]["end"]);
        }

        // One start and one finish per level in the analytics file, as in the report.
        EXPECT_EQ(starts[static_cast<size_t>(i)]["params"]["level_number"], expectedLevel);
        EXPECT_EQ(finishes[static_cast<size_t>(i)]["params"]["level_number"], expectedLevel);
        EXPECT_EQ(finishes[static_cast<size_t>(i)]["params"]["result"], level["result"]);
        if (won) ++expectedLevel;
    }
    EXPECT_EQ(run.report["analytics"].size(), run.analytics.size());

    // The saved progress is the last level's end: its money, and the level to play next.
    const json& last = levels[static_cast<size_t>(kLevels - 1)];
    EXPECT_EQ(run.player["CurrentMoney"], last["money"]["end"]) << run.player.dump();
    EXPECT_EQ(run.prefs["CurrentLevel"], expectedLevel) << run.prefs.dump();
    // A first-time player's three hints are passed by following them.
    EXPECT_EQ(run.tutorial, json({{"FirstDrawPassed", true}, {"FirstTowerSkillPassed", true}, {"FirstTowerSwitchPassed", true}}))
        << run.tutorial.dump();
    // Level 2's money buys a grade, and the grades the bot owns are saved.
    const json& second = levels[1];
    const int owned = second["upgrades"][0].get<int>() + second["upgrades"][1].get<int>() + second["upgrades"][2].get<int>();
    EXPECT_GT(owned, 0) << second.dump(1);
    EXPECT_GT(second["money"]["spent"].get<int>(), 0);
    EXPECT_EQ(run.player["HitPointsGradeLevel"], last["upgrades"][0]);
    EXPECT_EQ(run.player["DrawPointsGradeLevel"], last["upgrades"][1]);
    EXPECT_EQ(run.player["TowerDamageGradeLevel"], last["upgrades"][2]);
    EXPECT_EQ(levels.back()["level"], expectedLevel);

    // The timings: one load time per scene loaded, the bot's decisions timed, and the
    // longest frame of play one of the frames.
    const json& loads = run.report["load_ms"];
    ASSERT_EQ(loads.size(), run.report["scenes_loaded"].size());
    for (const json& ms : loads) EXPECT_GT(ms.get<double>(), 0.0);
    const json& bot = run.report["bot_ms"];
    EXPECT_GT(bot["max"].get<double>(), 0.0);
    EXPECT_LE(bot["median"].get<double>(), bot["max"].get<double>());
    const json& frames = run.report["frame_ms"];
    EXPECT_GT(frames["max_in_play"].get<double>(), 0.0);
    EXPECT_LE(frames["max_in_play"].get<double>(), frames["max"].get<double>());
    EXPECT_GT(frames["max_in_play_cpu"].get<double>(), 0.0);
}

TEST(AutoplayRunTest, TheSameSeedPlaysTheSameGame) {
    testing_support::TempDataFolder folder;
    const std::string a = folder.File("a"), b = folder.File("b");
    const AutoplayRun first = RunBot(a, 1);
    const AutoplayRun second = RunBot(b, 1);
    ASSERT_EQ(first.status, 0);
    ASSERT_EQ(second.status, 0);
    EXPECT_EQ(first.report["frames"], second.report["frames"]);
    EXPECT_EQ(first.report["levels"], second.report["levels"]);
    EXPECT_EQ(testing_support::WithoutTimings(first.report), testing_support::WithoutTimings(second.report));
}

// The bot needs far more than 8 s of game time for a level, so with that allowance its
// first level never ends in time: the run ends after that one level's allowance (not one
// per level asked for), with status 1 and a line naming the level.
TEST(AutoplayRunTest, ALevelThatDoesNotEndInItsAllowanceEndsTheRunNamingIt) {
    testing_support::TempDataFolder folder;
    constexpr double kAllowance = 8.0;
    ScopedLogCapture log;
    const AutoplayRun run = RunBot(folder.Path().string(), 5, kAllowance);
    const std::string err = log.Joined();
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(err.find("rollway: --autoplay: level 1 did not end within 8 seconds of game time"), std::string::npos)
        << err.substr(err.size() > 2000 ? err.size() - 2000 : 0);
    const json& levels = run.report["levels"];
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_TRUE(levels[0]["result"].is_null());
    const double seconds = run.report["game_seconds"].get<double>();
    EXPECT_GE(seconds, kAllowance);
    EXPECT_LT(seconds, kAllowance + 1.0);
}

}  // namespace
}  // namespace rollway
