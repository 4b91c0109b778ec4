// `rollway --headless --autoplay --record R` followed by `rollway --headless --replay R`
// (in-process): the replay plays the bot's recorded fingers without the bot and ends in
// the same state, frame by frame; a changed touch shows from the frame it acts on; a
// damaged recording is refused with one line and touches nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "platform/Files.h"
#include "support/ReportTimings.h"
#include "support/TempDataFolder.h"

namespace rollway {
namespace {

using nlohmann::json;

constexpr long kHashEvery = 20;

json ReadReport(const std::string& path) {
    auto text = ReadWholeFile(path);
    return text ? json::parse(*text) : json();
}

// One level played by the bot, recorded.
json RecordOneLevel(const testing_support::TempDataFolder& folder, const std::string& recording) {
    app::Options o;
    o.headless = true;
    o.autoplay = true;
    o.levels = 1;
    o.seed = 4;
    o.dataDir = folder.File("recorded");
    o.recordPath = recording;
    o.hashEvery = kHashEvery;
    o.reportPath = folder.File("recorded.json");
    EXPECT_EQ(app::Run(o), 0);
    return ReadReport(o.reportPath);
}

int Replay(const std::string& recording, const std::string& dataDir, const std::string& report) {
    app::Options o;
    o.headless = true;
    o.replayPath = recording;
    o.dataDir = dataDir;
    o.hashEvery = kHashEvery;
    o.reportPath = report;
    return app::Run(o);
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

void Write(const std::string& path, const std::vector<std::string>& lines) {
    std::ofstream out(path, std::ios::binary);
    for (const std::string& line : lines) out << line << "\n";
}

// The first frame of the trace at which the two runs' hashes differ, or -1.
long FirstDifference(const json& a, const json& b) {
    const size_t n = std::min(a["hashes"].size(), b["hashes"].size());
    for (size_t i = 0; i < n; ++i)
        if (a["hashes"][i] != b["hashes"][i]) return a["hashes"][i]["frame"].get<long>();
    return a["hashes"].size() == b["hashes"].size() ? -1 : static_cast<long>(n);
}

TEST(ReplayRunTest, AReplayOfARecordedRunEndsEveryLevelInTheSameState) {
    testing_support::TempDataFolder folder;
    const std::string recording = folder.File("run.jsonl");
    const json recorded = RecordOneLevel(folder, recording);
    ASSERT_EQ(recorded["levels"].size(), 2u) << recorded.dump(1);
    ASSERT_FALSE(recorded["hashes"].empty());

    ASSERT_EQ(Replay(recording, folder.File("replayed"), folder.File("replayed.json")), 0);
    const json replayed = ReadReport(folder.File("replayed.json"));
    EXPECT_EQ(replayed["frames"], recorded["frames"]);
    EXPECT_EQ(FirstDifference(recorded, replayed), -1);
    ASSERT_EQ(replayed["levels"].size(), recorded["levels"].size());
    for (size_t i = 0; i < recorded["levels"].size(); ++i) {
        EXPECT_TRUE(recorded["levels"][i]["state_hash"].is_string());
        EXPECT_EQ(replayed["levels"][i], recorded["levels"][i]) << "level entry " << i;
    }
    EXPECT_EQ(testing_support::WithoutTimings(replayed), testing_support::WithoutTimings(recorded));
    // The replay started from the recorded start files, in the folder it was given.
    EXPECT_TRUE(std::filesystem::exists(folder.File("replayed")));

    // One touch of the road moved by a finger's width: the runs agree until that frame
    // and part at it or after.
    std::vector<std::string> lines = Lines(*ReadWholeFile(recording));
    long movedFrame = -1;
    for (std::string& line : lines) {
        json e = json::parse(line);
        if (e.value("touch", "") != "move") continue;
        e["x"] = e["x"].get<double>() + 60.0;
        line = e.dump();
        movedFrame = e["frame"].get<long>();
        break;
    }
    ASSERT_GE(movedFrame, 0);
    const std::string broken = folder.File("broken.jsonl");
    Write(broken, lines);
    ASSERT_EQ(Replay(broken, folder.File("broken"), folder.File("broken.json")), 0);
    const long parted = FirstDifference(recorded, ReadReport(folder.File("broken.json")));
    EXPECT_GE(parted, movedFrame);
    EXPECT_NE(parted, -1) << "the moved touch at frame " << movedFrame << " changed nothing";
}

TEST(ReplayRunTest, ADamagedRecordingOrAUsedDataFolderIsRefusedWithOneLine) {
    testing_support::TempDataFolder folder;
    const std::string notJson = folder.File("bad.jsonl");
    Write(notJson, {"this is not a recording"});
    // A folder with someone's progress in it: the replay must not write over it.
    const std::string used = folder.File("used");
    std::filesystem::create_directories(used);
    Write(used + "/prefs.json", {"{\"CurrentLevel\": 7}"});
    const std::string good = folder.File("good.jsonl");
    Write(good, {R"({"rollway_recording":1,"program":"rollway","build_json":"a","content":"b","seed":1,)"
                 R"("frame_step":0.0166,"level":null,"headless":true,"start_files":{}})",
                 R"({"end":{"frames":2}})"});

    const struct {
        std::string recording, dataDir;
        const char* expected;
    } cases[] = {
        {notJson, folder.File("fresh1"), "bad.jsonl: line 1: not a JSON object"},
        {folder.File("missing.jsonl"), folder.File("fresh2"), "missing.jsonl: cannot read the file"},
        {good, used, "is not empty"},
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        const int status = Replay(c.recording, c.dataDir, folder.File("report.json"));
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, 2) << c.expected;
        EXPECT_NE(err.find(c.expected), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
    EXPECT_EQ(*ReadWholeFile(used + "/prefs.json"), "{\"CurrentLevel\": 7}\n");
    EXPECT_FALSE(std::filesystem::exists(folder.File("report.json")));
}

}  // namespace
}  // namespace rollway
