/*
 * Runs the program in-process through app::Run and judges it by the JSON report it leaves in a
 * temporary data folder. RunHeadless fixes the seed and the frame step, so the frame count alone
 * decides how much game time passes. The tests then look at which scenes were loaded and how a
 * saved level and a test launch pick them.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "platform/Files.h"
#include "support/TempDataFolder.h"

using namespace rollway;

namespace {

// Runs the program headless on the game's own data and returns its report.
nlohmann::json RunHeadless(const std::string& dataDir, long frames, int level = 0) {
    app::Options o;
    o.headless = true;
    o.dataDir = dataDir;
    o.frames = frames;
    o.fixedDt = 0.02f;
    o.seed = 1;
    // Level 0 leaves the option unset, so the program picks the level itself.
    if (level > 0) o.level = level;
    o.reportPath = dataDir + "/report.json";
    // EXPECT and not ASSERT, since a fatal check cannot be used in a function that returns a
    // value.
    EXPECT_EQ(app::Run(o), 0);
    auto text = ReadWholeFile(o.reportPath);
    return text ? nlohmann::json::parse(*text) : nlohmann::json();
}

TEST(HeadlessRunTest, FirstRunLoadsStartupThenLevelOne) {
    testing_support::TempDataFolder folder;
    auto report = RunHeadless(folder.Path().string(), 60);
    EXPECT_EQ(report["frames"], 60);
    // 60 frames of 0.02 s make 1.2 s; the tolerance covers the rounding of a float step.
    EXPECT_NEAR(report["game_seconds"].get<double>(), 1.2, 1e-4);
    EXPECT_EQ(report["scenes_loaded"], nlohmann::json::array({0, 1}));
    ASSERT_EQ(report["levels"].size(), 1u);
    ASSERT_EQ(report["level_frame_ms"].size(), 1u);
    EXPECT_EQ(report["levels"][0]["level"], 1);
    EXPECT_EQ(report["levels"][0]["scene_index"], 1);
    EXPECT_EQ(report["levels"][0]["stages"], nlohmann::json::array({"LevelStart"}));
    for (const char* key : {"median", "p99", "max"}) {
        EXPECT_TRUE(report["frame_ms"][key].is_number()) << key;
        EXPECT_TRUE(report["level_frame_ms"][0][key].is_number()) << key;
    }
    // Both loads timed; without the bot there is no decision to time.
    ASSERT_EQ(report["load_ms"].size(), 2u);
    EXPECT_GT(report["load_ms"][1].get<double>(), 0.0);
    EXPECT_LE(report["frame_ms"]["max_in_play"].get<double>(), report["frame_ms"]["max"].get<double>());
    EXPECT_EQ(report["bot_ms"], nlohmann::json({{"median", 0.0}, {"max", 0.0}}));
}

TEST(HeadlessRunTest, SavedLevelPicksItsSceneAndTestLaunchLeavesItAlone) {
    testing_support::TempDataFolder folder;
    // The unnamed stream closes at the end of the statement, so the file is complete before the
    // run reads it.
    std::ofstream(folder.File("prefs.json")) << R"({"CurrentLevel": 2})";
    auto report = RunHeadless(folder.Path().string(), 3);
    EXPECT_EQ(report["scenes_loaded"], nlohmann::json::array({0, 2}));
    EXPECT_EQ(report["levels"][0]["level"], 2);

    report = RunHeadless(folder.Path().string(), 3, /*level=*/3);
    EXPECT_EQ(report["levels"][0]["level"], 3);
    // Compared as raw text, so even a rewrite with the same content in another layout would show.
    EXPECT_EQ(*ReadWholeFile(folder.File("prefs.json")), R"({"CurrentLevel": 2})");  // untouched
}

}  // namespace
