#pragma once
// The analytics client. Reported events wait in a buffer; Flush appends them, one
// JSON object per line, to <data folder>/analytics.jsonl:
//   {"event":"level_start","params":{"level_number":3},"time":"2026-12-23T14:05:09+01:00"}
// Nothing goes over the network.
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace rollway::Analytics {

using ParamValue = std::variant<int, std::string>;
// Parameters in the order they are written; a repeated key keeps its last value.
using Params = std::vector<std::pair<std::string, ParamValue>>;

struct Event {
    std::string name;
    Params params;
    std::string time;  // local ISO-8601 time of the report
};

void ReportEvent(std::string_view name, Params params);
// Writes the buffered events. On a write failure they stay buffered for the next
// flush, and false is returned.
bool Flush();
std::size_t PendingCount();

// Every event reported in this run, flushed or not, in order.
const std::vector<Event>& ReportedEvents();
// Forgets the buffer and the run's list (tests).
void Reset();

}  // namespace rollway::Analytics
