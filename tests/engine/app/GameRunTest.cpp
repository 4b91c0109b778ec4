#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/app/GameRun.h"
#include "platform/Files.h"
#include "support/TempDataFolder.h"

using namespace rollway;

namespace {

app::Options HeadlessBot(const std::string& dataDir) {
    app::Options o;
    o.headless = true;
    o.autoplay = true;
    o.levels = 1;
    o.seed = 3;
    o.dataDir = dataDir;
    o.reportPath = dataDir + "/report.json";
    return o;
}

// A browser drives the run one Step at a time and reads Report() while it goes: the
// report grows with the run, and the one read at the end is the one --report writes.
TEST(GameRunTest, SteppedRunReportsAsItGoesAndEndsWithTheWrittenReport) {
    testing_support::TempDataFolder folder;
    app::GameRun run(HeadlessBot(folder.Path().string()));
    ASSERT_TRUE(run.Start());
    for (int i = 0; i < 120; ++i) ASSERT_TRUE(run.Step());
    const app::Json early = run.Report();
    EXPECT_EQ(early["frames"], 120);
    ASSERT_EQ(early["levels"].size(), 1u);
    EXPECT_TRUE(early["levels"][0]["result"].is_null());
    EXPECT_EQ(early["level_frame_ms"].size(), 1u);

    int steps = 120;
    while (run.Step()) ASSERT_LT(++steps, 100000) << "the bot never ended its level";
    EXPECT_FALSE(run.Step());  // an ended run stays ended
    EXPECT_EQ(run.Finish(), 0);
    const auto written = ReadWholeFile(folder.Path().string() + "/report.json");
    ASSERT_TRUE(written);
    const nlohmann::ordered_json fromFile = nlohmann::ordered_json::parse(*written);
    EXPECT_EQ(fromFile, run.Report());
    EXPECT_EQ(fromFile["levels"][0]["result"], "win");
    EXPECT_EQ(run.Finish(), 0);  // finishing twice writes nothing new and keeps the status
}

TEST(GameRunTest, ARunThatCannotStartGivesTheFlagStatus) {
    testing_support::TempDataFolder folder;
    app::Options o = HeadlessBot(folder.Path().string());
    o.scriptPath = folder.Path().string();  // a folder, not a script file
    app::GameRun run(o);
    EXPECT_FALSE(run.Start());
    EXPECT_EQ(run.Status(), 2);
    EXPECT_FALSE(run.Step());
}

}  // namespace
