#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <string>

#include "platform/Clock.h"
#include "platform/Log.h"

namespace rollway {
namespace {

// Standard error gets the stream sink; a temporary file stands in for it here, as a
// stream that can be read back on every platform.
TEST(LogTest, StreamSinkWritesLinesVerbatimWithTheirColourTags) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    const std::string line = "Facet <color=red>Ballista</color> at <color=yellow>Cube 1</color> is locked.";
    LogSink previous = SetLogSink(StreamLogSink(file));
    Log(line);
    LogError("no world");
    SetLogSink(previous);
    std::rewind(file);
    std::string written;
    char buffer[256];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) written.append(buffer, n);
    std::fclose(file);
    EXPECT_EQ(written, line + "\nError: no world\n");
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

TEST(ClockTest, Iso8601ShowsTheWallClockOfItsUtcOffset) {
    struct Case { std::time_t when; int offsetSeconds; const char* expected; };
    const Case cases[] = {
        {0, 0, "1970-01-01T00:00:00+00:00"},
        {0, 3600, "1970-01-01T01:00:00+01:00"},
        {0, -(3 * 3600 + 30 * 60), "1969-12-31T20:30:00-03:30"},
        {1798032909, 3600, "2026-12-23T14:35:09+01:00"},
        {1782216000, 7200, "2026-06-23T14:00:00+02:00"},
        {951782400, 5 * 3600 + 45 * 60, "2000-02-29T05:45:00+05:45"},  // a leap day
        {0, -75, "1969-12-31T23:59:00-00:01"},  // seconds past the minute are not shown
    };
    for (const Case& c : cases) EXPECT_EQ(Iso8601(c.when, c.offsetSeconds), c.expected) << c.expected;
}

// Whatever zone the process runs in (none at all, in some runtimes), the local form
// names the same instant: its fields less its offset give the time it was made from.
TEST(ClockTest, LocalTimeNamesTheSameInstantAsUtc) {
    for (std::time_t when : {std::time_t{0}, std::time_t{1782216000}, std::time_t{1798032909}}) {
        const std::string text = LocalDateTimeIso8601(when);
        std::tm fields{};
        char sign = 0;
        int offsetHours = 0, offsetMinutes = 0;
        ASSERT_EQ(std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c%2d:%2d", &fields.tm_year, &fields.tm_mon,
                              &fields.tm_mday, &fields.tm_hour, &fields.tm_min, &fields.tm_sec, &sign, &offsetHours,
                              &offsetMinutes),
                  9)
            << text;
        ASSERT_TRUE(sign == '+' || sign == '-') << text;
        fields.tm_year -= 1900;
        fields.tm_mon -= 1;
        const std::time_t offset = (sign == '-' ? -1 : 1) * (offsetHours * 3600 + offsetMinutes * 60);
        EXPECT_EQ(timegm(&fields) - offset, when) << text;
    }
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
