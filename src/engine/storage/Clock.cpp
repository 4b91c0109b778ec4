/*
 * Supplies monotonic seconds and local time as ISO 8601 text, either of which tests can freeze
 * independently. The local time without arguments passes the current time to the overload that
 * finds the zone's offset, and that one hands both to Iso8601 for formatting. The overloads given
 * a time ignore the frozen values.
 */
#include "platform/Clock.h"

#include <chrono>
#include <cstdio>
#include <optional>

namespace rollway {
namespace {

struct FrozenClocks {
    std::optional<double> monotonic;
    std::optional<std::string> localDateTime;
};

FrozenClocks& Frozen() {
    static FrozenClocks frozen;
    return frozen;
}

}  // namespace

double MonotonicSeconds() {
    if (Frozen().monotonic) return *Frozen().monotonic;
    using Seconds = std::chrono::duration<double>;
    // The steady clock's starting point is unspecified, so only differences between two readings
    // mean anything.
    return std::chrono::duration_cast<Seconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::string LocalDateTimeIso8601() {
    if (Frozen().localDateTime) return *Frozen().localDateTime;
    return LocalDateTimeIso8601(std::time(nullptr));
}

std::string LocalDateTimeIso8601(std::time_t when) {
    std::tm local{};
    if (localtime_r(&when, &local) == nullptr) return "1970-01-01T00:00:00Z";
    return Iso8601(when, static_cast<int>(local.tm_gmtoff));
}

std::string Iso8601(std::time_t when, int utcOffsetSeconds) {
    // The wall-clock fields come from UTC shifted by the offset, so no time zone setting
    // of the process (nor its absence) takes part.
    const int offsetMinutes = utcOffsetSeconds / 60;
    // The shift uses the same whole minutes as the printed suffix, so the two agree. Time 0 with
    // offset 19800 gives 330 minutes and 1970-01-01T05:30:00+05:30.
    const std::time_t shifted = when + static_cast<std::time_t>(offsetMinutes) * 60;
    std::tm fields{};
    if (gmtime_r(&shifted, &fields) == nullptr) return "1970-01-01T00:00:00Z";
    // The sign is printed on its own, so hours and minutes must be positive: -210 minutes becomes
    // -03:30.
    const int away = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", fields.tm_year + 1900,
                  fields.tm_mon + 1, fields.tm_mday, fields.tm_hour, fields.tm_min, fields.tm_sec,
                  offsetMinutes < 0 ? '-' : '+', away / 60, away % 60);
    return text;
}

namespace testing_hooks {
void FreezeMonotonicSeconds(double seconds) { Frozen().monotonic = seconds; }
void FreezeLocalDateTime(const std::string& iso8601) { Frozen().localDateTime = iso8601; }
void UnfreezeClocks() { Frozen() = FrozenClocks{}; }
}  // namespace testing_hooks

}  // namespace rollway
