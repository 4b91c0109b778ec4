/*
 * Checks that meaningless prices, values and money amounts are refused while they are read, with
 * an error that names the field and the rule broken. The fixture points the content root at a
 * fresh temporary folder; tests write asset files there, clear the asset cache and read a record
 * that refers to them. Component prices pass through the same strict reader without a file. The
 * last test runs the whole application on a copy of the usual content with one bad ladder. Root
 * and cache are shared by the process, so TearDown resets both.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/app/Application.h"
#include "engine/data/JsonFields.h"
#include "game/dice/TowersRerollButton.h"
#include "game/economy/Grades.h"
#include "game/terrain/ClipCostHandler.h"
#include "platform/Files.h"
#include "support/TempDataFolder.h"
#include "platform/Log.h"

using namespace rollway;

namespace {

namespace fs = std::filesystem;

// Designer records as a level names them.
struct EconomyRecords {
    // A field holds a file name in the JSON and the loaded asset after reading, so an error inside
    // the asset file surfaces in the reader that asked for it.
    Asset<GradesPreset> ladder;
    Asset<MoneyRewardGrades> money;
    template <class V> void Reflect(V& v) {
        v("ladder", ladder);
        v("money", money);
    }
};

class EconomyDataChecksTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::optional<std::string> made = MakeUniqueFolder("rollway-economy-");
        ASSERT_TRUE(made) << "cannot make a temporary content folder";
        content = *made;
        previousRoot = data::ContentRoot();
        data::SetContentRoot(content.string());
        data::ClearAssetCache();
    }
    void TearDown() override {
        data::SetContentRoot(previousRoot);
        // Cleared again so that a later test cannot be handed an asset loaded from this folder,
        // which is deleted next.
        data::ClearAssetCache();
        fs::remove_all(content);
    }
    // The stream is a temporary and closes at the end of the statement, so the whole text is on
    // disk before anything reads it.
    void Write(const std::string& name, const std::string& text) { std::ofstream(content / name) << text; }

    // The error of reading these fields strictly, as a scene file's are read.
    template <class T>
    std::string Read(T& target, const data::Json& fields) {
        data::JsonFieldReader reader(fields, /*strict=*/true, nullptr, "level.json: Economy");
        target.Reflect(reader);
        return reader.Error();
    }

    fs::path content;
    std::string previousRoot;
};

TEST_F(EconomyDataChecksTest, LaddersAndTablesThatLeaveNothingToPlayForAreRefused) {
    // Each pair is the file's text and a part of the error it must give. Indices in the message
    // count from 0, so the second grade is Grades[1]. A grade with no Value falls under the same
    // rule as one whose Value is 0.
    const std::pair<const char*, const char*> ladders[] = {
        {R"({"Grades": [{"Price": 0, "Value": 10}, {"Price": 100, "Value": 0}]})",
         "hp.asset.json: Grades[1].Value: a grade's value must be at least 1"},
        {R"({"Grades": [{"Price": 0, "Value": -3}]})", "Grades[0].Value: a grade's value must be at least 1"},
        {R"({"Grades": [{"Price": 0}]})", "Grades[0].Value: a grade's value must be at least 1"},
        {R"({"Grades": []})", "hp.asset.json: Grades: a ladder needs at least one grade"},
        {R"({"Grades": [{"Price": 0, "Value": 5}, {"Price": -100, "Value": 6}]})",
         "hp.asset.json: Grades[1].Price: a price cannot be negative"},
    };
    for (const auto& [text, expected] : ladders) {
        Write("hp.asset.json", text);
        // The cases reuse one file name, so without this the asset cached under that name could be
        // returned in place of the new text.
        data::ClearAssetCache();
        EconomyRecords records;
        std::string error = Read(records, {{"ladder", "hp.asset.json"}});
        EXPECT_NE(error.find(expected), std::string::npos) << text << " gave: " << error;
    }
    const std::pair<const char*, const char*> tables[] = {
        {R"({"Grades": []})", "money.asset.json: Grades: the money table needs at least the starting money"},
        {R"({"Grades": [200, 50, -60]})", "money.asset.json: Grades: money amounts cannot be negative"},
    };
    for (const auto& [text, expected] : tables) {
        Write("money.asset.json", text);
        data::ClearAssetCache();
        EconomyRecords records;
        std::string error = Read(records, {{"money", "money.asset.json"}});
        EXPECT_NE(error.find(expected), std::string::npos) << text << " gave: " << error;
    }

    // Sound records load.
    Write("hp.asset.json", R"({"Grades": [{"Price": 0, "Value": 1}, {"Price": 0, "Value": 2}]})");
    // These are the lowest amounts accepted: a price of 0, a value of 1 and a money table holding
    // a single 0.
    Write("money.asset.json", R"({"Grades": [0]})");
    data::ClearAssetCache();
    EconomyRecords records;
    EXPECT_EQ(Read(records, {{"ladder", "hp.asset.json"}, {"money", "money.asset.json"}}), "");
    ASSERT_TRUE(records.ladder && records.money);
    EXPECT_EQ(records.ladder->Grades.size(), 2u);
}

TEST_F(EconomyDataChecksTest, NegativePricesOfComponentsAreRefused) {
    // The components are built outside any scene, since Read needs nothing but their Reflect
    // method.
    TowersRerollButton reroll;
    EXPECT_NE(Read(reroll, {{"_rerollPrice", -150}}).find("_rerollPrice: a price cannot be negative"), std::string::npos);
    EXPECT_EQ(Read(reroll, {{"_rerollPrice", 0}}), "");
    ClipCostHandler budget;
    EXPECT_NE(Read(budget, {{"_clippingCost", -1.0}}).find("_clippingCost: carving cannot cost less than nothing"),
              std::string::npos);
}

// End to end: the level with a hit-point grade of 0 does not start, and the run says why.
TEST_F(EconomyDataChecksTest, HeadlessRunStopsAtALevelWithMeaninglessData) {
    // The copy has to come before the bad ladder is written, because overwrite_existing would put
    // the usual file back over it. Every other asset stays as it was, so the ladder alone can stop
    // the level.
    fs::copy(previousRoot, content, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    Write("assets/hit_points_grades.asset.json", R"({"Grades": [{"Price": 0, "Value": 0}]})");
    testing_support::TempDataFolder folder;
    ::setenv("ROLLWAY_CONTENT", content.c_str(), 1);
    app::Options o;
    o.headless = true;
    o.dataDir = folder.Path().string();
    // Limits the run, so that a level which did start would not keep the test going.
    o.frames = 30;
    o.reportPath = folder.File("report.json");
    ScopedLogCapture log;
    const int status = app::Run(o);
    const std::string said = log.Joined();
    ::unsetenv("ROLLWAY_CONTENT");
    EXPECT_EQ(status, 1);
    EXPECT_NE(said.find("assets/hit_points_grades.asset.json: Grades[0].Value: a grade's value must be at least 1"),
              std::string::npos)
        << said;
}

}  // namespace
