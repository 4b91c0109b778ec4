#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "platform/Clock.h"
#include "platform/Log.h"

namespace rollway {
namespace {

TEST(LogTest, LinesReachStandardErrorVerbatimWithTheirColourTags) {
    const std::string line = "Facet <color=red>Ballista</color> at <color=yellow>Cube 1</color> is locked.";
    ::testing::internal::CaptureStderr();
    Log(line);
    LogError("no world");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), line + "\nError: no world\n");
}

TEST(LogTest, CapturesNestAndRestoreTheSinkBefore) {
    ScopedLogCapture outer;
    {
        ScopedLogCapture inner;
        Log("<color=yellow>Level started: 3</color>");
        EXPECT_EQ(inner.Lines(), (std::vector<std::string>{"<color=yellow>Level started: 3</color>"}));
    }
    Log("after");
    EXPECT_EQ(outer.Lines(), (std::vector<std::string>{"after"}));

    std::vector<std::string> mine;
    LogSink previous = SetLogSink([&](std::string_view l) { mine.emplace_back(l); });
    Log("to mine");
    SetLogSink(previous);
    Log("to outer");
    EXPECT_EQ(mine, (std::vector<std::string>{"to mine"}));
    EXPECT_EQ(outer.Joined(), "after\nto outer\n");
}

// Runs with TZ set to a POSIX zone, restoring the zone afterwards.
std::string IsoAtEpochIn(const char* zone, std::time_t when) {
    std::optional<std::string> old;
    if (const char* tz = std::getenv("TZ")) old = tz;
    ::setenv("TZ", zone, 1);
    ::tzset();
    std::string text = LocalDateTimeIso8601(when);
    if (old) ::setenv("TZ", old->c_str(), 1); else ::unsetenv("TZ");
    ::tzset();
    return text;
}

TEST(ClockTest, LocalTimeIsIso8601WithItsUtcOffset) {
    struct Case { const char* zone; std::time_t when; const char* expected; };
    const Case cases[] = {
        {"UTC0", 0, "1970-01-01T00:00:00+00:00"},
        {"CET-1", 0, "1970-01-01T01:00:00+01:00"},
        {"NST3:30", 0, "1969-12-31T20:30:00-03:30"},
        {"CET-1CEST,M3.5.0,M10.5.0/3", 1798032909, "2026-12-23T14:35:09+01:00"},
        {"CET-1CEST,M3.5.0,M10.5.0/3", 1782216000, "2026-06-23T14:00:00+02:00"},
    };
    for (const Case& c : cases) EXPECT_EQ(IsoAtEpochIn(c.zone, c.when), c.expected) << c.zone;
}

TEST(ClockTest, FrozenClocksHoldUntilReleased) {
    double before = MonotonicSeconds();
    testing_hooks::FreezeMonotonicSeconds(75.9);
    testing_hooks::FreezeLocalDateTime("2026-12-23T14:05:09+01:00");
    EXPECT_EQ(MonotonicSeconds(), 75.9);
    EXPECT_EQ(LocalDateTimeIso8601(), "2026-12-23T14:05:09+01:00");
    testing_hooks::UnfreezeClocks();
    EXPECT_GE(MonotonicSeconds(), before);
    EXPECT_NE(LocalDateTimeIso8601(), "2026-12-23T14:05:09+01:00");
}

}  // namespace
}  // namespace rollway
