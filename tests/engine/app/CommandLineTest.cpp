/*
 * Checks which command lines ParseCommandLine accepts, what it stores in Options, and what it says
 * when it refuses one. Both tests go through Parse, which puts a program name in front of the
 * listed flags. No run is started: the return value, the fields and the error text are all that is
 * looked at.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/app/CommandLine.h"

using namespace rollway::app;

namespace {

// Takes the list by value, so the program name can go in at index 0, where a C argument vector has
// it, without changing the caller's list.
bool Parse(std::vector<const char*> args, Options& o, std::string& error) {
    args.insert(args.begin(), "rollway");
    return ParseCommandLine(static_cast<int>(args.size()), args.data(), o, error);
}

TEST(CommandLineTest, ReadsTheFlagsOfAHeadlessRun) {
    Options o;
    std::string error;
    ASSERT_TRUE(Parse({"--headless", "--frames", "120", "--fixed-dt", "0.02", "--seed", "7", "--level", "3",
                       "--data-dir", "/tmp/x", "--report", "-", "--script", "s.json"},
                      o, error))
        << error;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(*o.frames, 120);
    EXPECT_FLOAT_EQ(*o.fixedDt, 0.02f);
    EXPECT_EQ(*o.seed, 7u);
    EXPECT_EQ(*o.level, 3);
    EXPECT_EQ(o.dataDir, "/tmp/x");
    EXPECT_EQ(o.reportPath, "-");
    EXPECT_EQ(o.scriptPath, "s.json");

    // The step's bounds are in range, and a single dash is a value ("-" is standard output).
    ASSERT_TRUE(Parse({"--fixed-dt", "0.0001", "--report", "-"}, o, error)) << error;
    EXPECT_FLOAT_EQ(*o.fixedDt, 0.0001f);
    ASSERT_TRUE(Parse({"--fixed-dt", "1"}, o, error)) << error;

    // Whole numbers are 64-bit wherever the program runs: the seed's whole 32-bit range,
    // and frame counts past 2^32 kept exactly.
    ASSERT_TRUE(Parse({"--seed", "4294967295", "--frames", "10000000000", "--hash-every", "4294967301"}, o, error))
        << error;
    // 4294967295 is 2^32 - 1, the largest seed that fits. 4294967301 is 2^32 + 5, so a count cut
    // to 32 bits would come out as 5.
    EXPECT_EQ(*o.seed, 4294967295u);
    EXPECT_EQ(*o.frames, int64_t{10000000000});
    EXPECT_EQ(*o.hashEvery, int64_t{4294967301});
}

TEST(CommandLineTest, BadFlagsAndValuesGiveOneLineNamingThem) {
    // The second part is a piece of the message, not the whole of it. A word that starts with two
    // dashes is not taken as a value, so "--frames --seed 3" is told as a missing value and not as
    // a bad number.
    const std::pair<std::vector<const char*>, const char*> cases[] = {
        {{"--bogus"}, "unknown flag '--bogus'"},
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "ten"}, "--frames needs a whole number"},
        {{"--frames", "-1"}, "--frames needs a whole number"},
        {{"--fixed-dt", "0"}, "--fixed-dt needs seconds"},
        {{"--fixed-dt", "nan"}, "--fixed-dt needs seconds"},
        {{"--fixed-dt", "1e-300"}, "--fixed-dt needs seconds per frame from 0.0001 to 1"},
        {{"--fixed-dt", "0.00009"}, "--fixed-dt needs seconds per frame from 0.0001 to 1"},
        {{"--fixed-dt", "1.5"}, "--fixed-dt needs seconds per frame from 0.0001 to 1"},
        {{"--data-dir", "--autoplay"}, "--data-dir needs a value, got the flag '--autoplay'"},
        {{"--report", "--headless"}, "--report needs a value, got the flag '--headless'"},
        {{"--frames", "--seed", "3"}, "--frames needs a value, got the flag '--seed'"},
        {{"--seed", "99999999999"}, "--seed needs a whole number"},
        {{"--level", "0"}, "--level needs a level number"},
        {{"--seconds", "1e999"}, "--seconds needs a number"},
        {{"--headless", "--offscreen"}, "exclude each other"},
        {{"--at-frame", "3"}, "--at-frame needs --screenshot"},
    };
    for (const auto& [args, expected] : cases) {
        Options o;
        std::string error;
        EXPECT_FALSE(Parse(args, o, error)) << expected;
        EXPECT_NE(error.find(expected), std::string::npos) << error;
        // The message holds no line break at all, not even at its end.
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

}  // namespace
