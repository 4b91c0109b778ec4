/*
 * Checks that analytics events are buffered when reported and appended to a file as JSON lines
 * when flushed, without loss or repetition. Analytics keeps its state globally, so the fixture
 * resets it around every test, freezes the clock to make the time stamps predictable and works in
 * a temporary data folder. Events of a failed flush stay pending and go out with a later one. The
 * failure tests use hooks that make chosen file operations fail, then read the file back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>

#include "engine/storage/FileFaults.h"
#include "engine/storage/TempDataFolder.h"
#include "platform/Analytics.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Log.h"

namespace rollway {
namespace {

// The folder member is built before the constructor body runs and destroyed after the destructor
// body, so both resets happen while the folder exists.
class AnalyticsTest : public ::testing::Test {
protected:
    AnalyticsTest() {
        Analytics::Reset();
        testing_hooks::FreezeLocalDateTime("2026-12-23T14:05:09+01:00");
    }
    ~AnalyticsTest() override {
        testing_hooks::UnfreezeClocks();
        Analytics::Reset();
    }
    std::string EventsFile() const { return folder.Read("analytics.jsonl"); }

    test::TempDataFolder folder;
};

TEST_F(AnalyticsTest, FlushAppendsOneJsonLinePerEventWithParametersInOrder) {
    Analytics::ReportEvent("level_start", {{"level_number", 3}});
    EXPECT_EQ(Analytics::PendingCount(), 1u);
    EXPECT_FALSE(FileExists(folder.File("analytics.jsonl")));  // buffered until the flush
    ASSERT_TRUE(Analytics::Flush());
    EXPECT_EQ(EventsFile(),
              R"({"event":"level_start","params":{"level_number":3},"time":"2026-12-23T14:05:09+01:00"})"
              "\n");

    // Moves the clock on, so the new events carry another time while the line already written must
    // keep its own.
    testing_hooks::FreezeLocalDateTime("2026-12-23T14:06:24+01:00");
    Analytics::ReportEvent("level_finish", {{"level_number", 3}, {"result", "win"}, {"time", 75}});
    // The keys are deliberately out of alphabetical order, to show that they are not sorted, and
    // the quotes have to be escaped in the file.
    Analytics::ReportEvent("zeta", {{"b", 1}, {"a", "say \"hi\""}});
    ASSERT_TRUE(Analytics::Flush());
    EXPECT_EQ(EventsFile(),
              R"({"event":"level_start","params":{"level_number":3},"time":"2026-12-23T14:05:09+01:00"})"
              "\n"
              R"({"event":"level_finish","params":{"level_number":3,"result":"win","time":75},)"
              R"("time":"2026-12-23T14:06:24+01:00"})"
              "\n"
              R"({"event":"zeta","params":{"b":1,"a":"say \"hi\""},"time":"2026-12-23T14:06:24+01:00"})"
              "\n");
    EXPECT_EQ(Analytics::PendingCount(), 0u);
    EXPECT_TRUE(Analytics::Flush());  // nothing to add
    const std::string text = EventsFile();
    // Still three lines: a flush with nothing pending succeeds and leaves the file as it was.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3);

    // Flushing empties the pending events but not this list, which still holds all three in the
    // order reported.
    ASSERT_EQ(Analytics::ReportedEvents().size(), 3u);
    const Analytics::Event& finish = Analytics::ReportedEvents()[1];
    EXPECT_EQ(finish.name, "level_finish");
    EXPECT_EQ(finish.params[1].first, "result");
    EXPECT_EQ(std::get<std::string>(finish.params[1].second), "win");
}

TEST_F(AnalyticsTest, EarlierLinesSurviveAFailedFlushAndTheEventsAreWrittenOnceLater) {
    Analytics::ReportEvent("level_start", {{"level_number", 1}});
    ASSERT_TRUE(Analytics::Flush());
    const std::string afterFirst = EventsFile();

    Analytics::ReportEvent("level_finish", {{"level_number", 1}, {"result", "lose"}, {"time", 12}});
    testing_hooks::FailNextWriteAfter(10);
    ScopedLogCapture log;
    EXPECT_FALSE(Analytics::Flush());
    // Compares the whole file, so even a partly written line left behind by the failed write would
    // show.
    EXPECT_EQ(EventsFile(), afterFirst);
    EXPECT_EQ(Analytics::PendingCount(), 1u);

    // The fault applied to one write, so this flush succeeds and writes the event that stayed
    // pending.
    ASSERT_TRUE(Analytics::Flush());
    EXPECT_EQ(EventsFile(),
              afterFirst +
                  R"({"event":"level_finish","params":{"level_number":1,"result":"lose","time":12},)"
                  R"("time":"2026-12-23T14:05:09+01:00"})"
                  "\n");
}

// A flush may fail at any of its steps, the sync included (the lines reached the file but
// not the disk): each event still lands exactly once, at the next flush that succeeds.
TEST_F(AnalyticsTest, AFlushFailingAtAnyStepWritesEveryEventOnce) {
    Analytics::ReportEvent("level_start", {{"level_number", 0}});
    // Records the file steps of one undisturbed flush, so the loop below knows how many places
    // there are to fail.
    storage::testing_hooks::CountFileSteps();
    ASSERT_TRUE(Analytics::Flush());
    const std::size_t steps = storage::testing_hooks::FileSteps().size();
    ASSERT_GE(steps, 4u);  // open, write, sync, close

    for (std::size_t n = 1; n <= steps; ++n) {
        Analytics::ReportEvent("level_start", {{"level_number", static_cast<int>(n)}});
        storage::testing_hooks::InjectFileFault(n, storage::FaultMode::FailOnce, EIO);
        ScopedLogCapture log;
        // The result is not checked here; what counts is the file at the end. An event left
        // pending by this round is carried into the next, along with that round's own event.
        Analytics::Flush();
        storage::testing_hooks::ClearFileFaults();
    }
    ASSERT_TRUE(Analytics::Flush());
    const std::string text = EventsFile();
    // One line for event 0 and one for each round: with 4 steps, events 0 to 4 make 5 lines.
    EXPECT_EQ(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')), steps + 1) << text;
    for (std::size_t n = 0; n <= steps; ++n) {
        // The closing brace ends the number, so the search for event 1 does not also find event
        // 10.
        const std::string line = R"({"event":"level_start","params":{"level_number":)" + std::to_string(n) + "}";
        const std::size_t first = text.find(line);
        EXPECT_NE(first, std::string::npos) << n;
        EXPECT_EQ(text.find(line, first + 1), std::string::npos) << n << " written twice";
    }
}

TEST_F(AnalyticsTest, TextThatIsNotUtf8IsWrittenRatherThanLost) {
    // The bytes ff and fe never occur in UTF-8, and c3 starts a two-byte character that is cut off
    // here. The check below looks at the readable start of the name and leaves open what replaces
    // the bad bytes.
    Analytics::ReportEvent("bad\xff", {{"k\xfe", "v\xc3"}});
    ASSERT_TRUE(Analytics::Flush());
    EXPECT_NE(EventsFile().find("\"event\":\"bad"), std::string::npos);
    Analytics::Reset();
    EXPECT_TRUE(Analytics::ReportedEvents().empty());
    EXPECT_EQ(Analytics::PendingCount(), 0u);
}

}  // namespace
}  // namespace rollway
