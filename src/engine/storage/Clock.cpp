#include "platform/Clock.h"

#include <chrono>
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
    return std::chrono::duration_cast<Seconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::string LocalDateTimeIso8601() {
    if (Frozen().localDateTime) return *Frozen().localDateTime;
    return LocalDateTimeIso8601(std::time(nullptr));
}

std::string LocalDateTimeIso8601(std::time_t when) {
    std::tm local{};
    if (localtime_r(&when, &local) == nullptr) return "1970-01-01T00:00:00Z";
    char text[40];
    std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    char offset[8];
    std::size_t offsetLength = std::strftime(offset, sizeof offset, "%z", &local);  // "+0100"
    std::string result(text, length);
    if (offsetLength == 5) {
        result.append(offset, 3);
        result += ':';
        result.append(offset + 3, 2);
    }
    return result;
}

namespace testing_hooks {
void FreezeMonotonicSeconds(double seconds) { Frozen().monotonic = seconds; }
void FreezeLocalDateTime(const std::string& iso8601) { Frozen().localDateTime = iso8601; }
void UnfreezeClocks() { Frozen() = FrozenClocks{}; }
}  // namespace testing_hooks

}  // namespace rollway
