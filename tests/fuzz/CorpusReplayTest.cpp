// Every input kept in fuzz/corpus/<harness>/ (seeds and the inputs of mended crashes)
// goes through its harness again in every build, so a crash the fuzzers once found fails
// the ordinary test run if it comes back.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "Harnesses.h"

namespace {

// Ties a corpus folder to the function that is run on every file in it. A new harness needs both a
// row in the table below and a folder with at least one input, or its test fails.
struct Harness {
    const char* folder;
    int (*run)(const uint8_t*, size_t);
};

const Harness kHarnesses[] = {
    {"save_records", rollway::fuzz::SaveRecords}, {"prefs", rollway::fuzz::Prefs},
    {"script", rollway::fuzz::Script},            {"scene", rollway::fuzz::Scene},
    {"template", rollway::fuzz::Template},        {"asset", rollway::fuzz::Asset},
};

// GoogleTest finds this by argument lookup and shows the folder's name in messages instead of the
// raw bytes of the struct.
void PrintTo(const Harness& harness, std::ostream* out) { *out << harness.folder; }

class CorpusReplayTest : public ::testing::TestWithParam<Harness> {};

TEST_P(CorpusReplayTest, EveryKeptInputLoadsWithoutAFinding) {
    const std::filesystem::path folder = std::filesystem::path(ROLLWAY_SOURCE_DIR) / "fuzz" / "corpus" / GetParam().folder;
    // Stops here when the folder is missing, since the directory iterator below would throw.
    ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file()) files.push_back(entry.path());
    // Directory order is unspecified; sorting replays the inputs in the same order on each run.
    std::sort(files.begin(), files.end());
    // An empty folder would otherwise pass without having run anything.
    ASSERT_FALSE(files.empty()) << "no inputs in " << folder;
    for (const auto& file : files) {
        // Names the input in any failure reported inside the loop.
        SCOPED_TRACE(file.filename().string());
        std::ifstream in(file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(GetParam().run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Harnesses, CorpusReplayTest, ::testing::ValuesIn(kHarnesses),
                         [](const ::testing::TestParamInfo<Harness>& param) {
                             // GoogleTest advises against underscores in test names, so
                             // save_records becomes saverecords.
                             std::string name = param.param.folder;
                             name.erase(std::remove(name.begin(), name.end(), '_'), name.end());
                             return name;
                         });

}  // namespace
