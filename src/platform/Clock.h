#pragma once
// Wall and steady clocks. Durations are measured with the monotonic clock, which
// does not jump with clock or daylight-saving changes.
#include <ctime>
#include <string>

namespace rollway {

// Seconds from an arbitrary start, never decreasing.
double MonotonicSeconds();
// Local date and time, e.g. "2026-12-23T14:05:09+01:00".
std::string LocalDateTimeIso8601();
std::string LocalDateTimeIso8601(std::time_t when);
// The same form for a given offset from UTC in seconds (whole minutes are shown).
std::string Iso8601(std::time_t when, int utcOffsetSeconds);

namespace testing_hooks {
// Frozen clocks for repeatable tests, until UnfreezeClocks.
void FreezeMonotonicSeconds(double seconds);
void FreezeLocalDateTime(const std::string& iso8601);
void UnfreezeClocks();
}  // namespace testing_hooks

}  // namespace rollway
