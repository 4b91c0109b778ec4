#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "engine/data/JsonFields.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "support/TempDataFolder.h"

using namespace rollway;

namespace {

app::Options Headless(const testing_support::TempDataFolder& folder, int64_t frames) {
    app::Options o;
    o.headless = true;
    o.dataDir = folder.Path().string();
    o.frames = frames;
    o.fixedDt = 0.02f;
    o.seed = 1;
    return o;
}

struct Outcome {
    int status;
    std::string said;  // every line the run wrote to the log (standard error)
};

Outcome RunCapturingLog(const app::Options& o) {
    ScopedLogCapture log;
    int status = app::Run(o);
    return {status, log.Joined()};
}

// Problems found before the first frame: one line naming the flag, status 2, as for a bad
// flag. A named pipe would have blocked the run before its first frame.
TEST(RunStartupTest, PathsThatCannotServeAreRefusedBeforeTheFirstFrame) {
    testing_support::TempDataFolder folder;
    const std::string dir = folder.Path().string();
    std::ofstream(dir + "/plain.txt") << "x";
    ASSERT_EQ(::mkfifo((dir + "/pipe.json").c_str(), 0600), 0);
    struct Case {
        void (*set)(app::Options&, const std::string& dir);
        const char* expected;
    };
    const Case cases[] = {
        {[](app::Options& o, const std::string& d) { o.reportPath = d + "/missing/report.json"; }, "rollway: --report: "},
        {[](app::Options& o, const std::string& d) { o.dataDir = d + "/plain.txt"; }, "rollway: --data-dir: "},
        {[](app::Options& o, const std::string& d) { o.scriptPath = d + "/pipe.json"; }, "is a named pipe, not a regular file"},
    };
    for (const Case& c : cases) {
        app::Options o = Headless(folder, 5);
        c.set(o, dir);
        Outcome out = RunCapturingLog(o);
        EXPECT_EQ(out.status, 2) << c.expected;
        EXPECT_NE(out.said.find(c.expected), std::string::npos) << out.said;
        EXPECT_EQ(std::count(out.said.begin(), out.said.end(), '\n'), 1) << out.said;
    }
}

// A recording carries the data folder's files as JSON text; one that is not UTF-8 could
// only go in changed, and its replay would part from the run. Refused before anything
// is written, naming the file.
TEST(RunStartupTest, RecordingRefusesADataFileThatIsNotText) {
    testing_support::TempDataFolder folder;
    app::Options o = Headless(folder, 5);
    o.dataDir = folder.File("data");
    std::filesystem::create_directories(o.dataDir);
    std::ofstream(o.dataDir + "/level_state.json", std::ios::binary) << "{\"name\": \"\xff\xfe\"}";
    o.recordPath = folder.File("run.jsonl");
    Outcome out = RunCapturingLog(o);
    EXPECT_EQ(out.status, 2);
    EXPECT_NE(out.said.find("rollway: --record: the data folder's file \"level_state.json\" is not UTF-8 text"),
              std::string::npos)
        << out.said;
    EXPECT_EQ(std::count(out.said.begin(), out.said.end(), '\n'), 1) << out.said;
    EXPECT_FALSE(std::filesystem::exists(o.recordPath));
}

TEST(RunStartupTest, PreferencesFileThatIsANamedPipeIsPassedOverWithALine) {
    testing_support::TempDataFolder folder;
    std::filesystem::remove(folder.File("prefs.json"));
    ASSERT_EQ(::mkfifo(folder.File("prefs.json").c_str(), 0600), 0);
    ScopedLogCapture log;
    EXPECT_EQ(app::Run(Headless(folder, 3)), 0);
    EXPECT_TRUE(log.Contains("prefs.json cannot be read (it is a named pipe, not a regular file)")) << log.Joined();
}

// The frame times and the state-hash trace of a run of any length fit in the same memory:
// no room is set aside per frame asked for.
TEST(RunStartupTest, HugeFrameCountRunsAndReportsItsFrameTimes) {
    testing_support::TempDataFolder folder;
    app::Options o = Headless(folder, int64_t{10000000000});
    o.seconds = 0.51;
    o.hashEvery = 1;
    o.reportPath = folder.File("report.json");
    ASSERT_EQ(app::Run(o), 0);
    auto report = nlohmann::json::parse(ReadWholeFile(o.reportPath).value_or("{}"));
    EXPECT_EQ(report["frames"], 26);
    EXPECT_EQ(report["hashes"].size(), 26u);
    EXPECT_LE(report["frame_ms"]["median"].get<double>(), report["frame_ms"]["max"].get<double>());
}

TEST(RunStartupTest, BuildWithoutALevelSceneEndsAtStart) {
    testing_support::TempDataFolder folder;
    const std::string content = folder.File("content");
    std::filesystem::create_directories(content);
    const std::string real = data::ContentRoot();
    std::ofstream(content + "/build.json") << nlohmann::json{{"layers", real + "/layers.json"},
                                                            {"scenes", {real + "/scenes/startup.scene.json"}}};
    ::setenv("ROLLWAY_CONTENT", content.c_str(), 1);
    Outcome out = RunCapturingLog(Headless(folder, 30));
    ::unsetenv("ROLLWAY_CONTENT");
    data::SetContentRoot(real);
    EXPECT_EQ(out.status, 1);
    EXPECT_NE(out.said.find("build.json lists 1 scene(s); it needs the start-up scene and at least one level scene"),
              std::string::npos)
        << out.said;
}

// Folders where the saves' temporary files belong make every save fail: told once, status 1.
TEST(RunStartupTest, FailingSavesAreToldOnceAndFailAHeadlessRun) {
    testing_support::TempDataFolder folder;
    std::filesystem::remove(folder.File("prefs.json"));
    std::filesystem::create_directories(folder.File("prefs.json.tmp"));
    std::filesystem::create_directories(folder.File("Saved Player Data.json.tmp"));
    ScopedLogCapture log;
    EXPECT_EQ(app::Run(Headless(folder, 30)), 1);
    const auto& lines = log.Lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.find("Could not save") != std::string::npos; }), 1)
        << log.Joined();
}

}  // namespace
