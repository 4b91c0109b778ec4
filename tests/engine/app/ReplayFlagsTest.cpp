/*
 * Checks the flags for recording and replaying a run at the level of ParseCommandLine, without
 * playing anything. One test reads values into Options; the other goes through a table of refused
 * command lines, most of them a replay combined with a flag that the recording already answers.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/app/CommandLine.h"

using namespace rollway::app;

namespace {

// The program name goes in at index 0 of a private copy, since parsing expects an argument vector
// as main gets it.
bool Parse(std::vector<const char*> args, Options& o, std::string& error) {
    args.insert(args.begin(), "rollway");
    return ParseCommandLine(static_cast<int>(args.size()), args.data(), o, error);
}

TEST(ReplayFlagsTest, ReadsTheRecordingFlags) {
    Options o;
    std::string error;
    ASSERT_TRUE(Parse({"--headless", "--autoplay", "--record", "r.jsonl", "--hash-every", "30"}, o, error)) << error;
    EXPECT_EQ(o.recordPath, "r.jsonl");
    EXPECT_EQ(*o.hashEvery, 30);
    // The same Options took --record and --autoplay in the call before, and this replay is still
    // accepted: only flags of one command line can clash. A frame count and a data folder may go
    // with a replay.
    ASSERT_TRUE(Parse({"--replay", "r.jsonl", "--frames", "100", "--data-dir", "/tmp/d"}, o, error)) << error;
    EXPECT_EQ(o.replayPath, "r.jsonl");
}

// A replay takes its input, seed, step and level from the recording: a flag that would
// say otherwise is refused rather than silently ignored.
TEST(ReplayFlagsTest, FlagsThatClashWithAReplayOrBadValuesGiveOneLine) {
    const std::pair<std::vector<const char*>, const char*> cases[] = {
        {{"--replay", "r", "--seed", "3"}, "drop --seed"},
        {{"--replay", "r", "--autoplay"}, "drop --autoplay"},
        {{"--replay", "r", "--script", "s.json"}, "drop --script"},
        {{"--replay", "r", "--fixed-dt", "0.02"}, "drop --fixed-dt"},
        {{"--replay", "r", "--level", "2"}, "drop --level"},
        {{"--replay", "r", "--record", "w"}, "drop --record"},
        {{"--record"}, "--record needs a value"},
        {{"--replay", ""}, "--replay needs a file name"},
        {{"--hash-every", "0"}, "--hash-every needs a number of frames"},
        {{"--hash-every", "x"}, "--hash-every needs a number of frames"},
    };
    for (const auto& [args, expected] : cases) {
        // Fresh for each row, so nothing left by an earlier row can satisfy a check.
        Options o;
        std::string error;
        EXPECT_FALSE(Parse(args, o, error)) << expected;
        EXPECT_NE(error.find(expected), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

}  // namespace
