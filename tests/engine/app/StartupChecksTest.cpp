/*
 * Checks app::CheckRunPaths, which looks at the output paths and the data folder before a run.
 * Each row of the table sets one path in fresh Options and says whether it can serve or which
 * words the refusal must contain.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/app/StartupChecks.h"
#include "support/TempDataFolder.h"

using namespace rollway;

namespace {

TEST(StartupChecksTest, OutputPathsAndDataFolderThatCannotServeAreNamed) {
    testing_support::TempDataFolder folder;
    const std::string dir = folder.Path().string();
    std::ofstream(dir + "/plain.txt") << "x";
    struct Case {
        const char* flag;
        std::string value;
        const char* expected;  // empty: the path can serve
    };
    // A report or screenshot needs its folder to exist already, while a data folder may lie
    // several levels below what exists. An existing plain file is fine as a report but not as a
    // data folder, nor as a step on the way to one.
    const Case cases[] = {
        {"--report", dir + "/missing/report.json", "rollway: --report: the folder "},
        {"--report", dir, " is a folder"},
        {"--report", dir + "/plain.txt/report.json", "plain.txt is not a folder"},
        {"--screenshot", dir + "/missing/shot.png", "rollway: --screenshot: the folder "},
        {"--data-dir", dir + "/plain.txt", "rollway: --data-dir: " },
        {"--data-dir", dir + "/plain.txt/deeper/still", "plain.txt is not a folder"},
        {"--report", "-", ""},
        {"--report", dir + "/plain.txt", ""},
        {"--report", dir + "/new.json", ""},
        {"--screenshot", dir + "/new.png", ""},
        {"--data-dir", dir + "/not/made/yet", ""},
        {"--data-dir", dir, ""},
    };
    for (const Case& c : cases) {
        app::Options o;
        // Only the named option is set; the others keep their defaults, so the answer is about
        // this path.
        if (std::string(c.flag) == "--report") o.reportPath = c.value;
        else if (std::string(c.flag) == "--screenshot") o.screenshotPath = c.value;
        else o.dataDir = c.value;
        std::string error;
        const bool ok = app::CheckRunPaths(o, error);
        if (*c.expected == '\0') {
            EXPECT_TRUE(ok) << c.flag << " " << c.value << ": " << error;
        } else {
            EXPECT_FALSE(ok) << c.flag << " " << c.value;
            EXPECT_NE(error.find(c.expected), std::string::npos) << error;
            EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        }
    }
    EXPECT_FALSE(std::filesystem::exists(dir + "/not")) << "checking creates nothing";
}

}  // namespace
