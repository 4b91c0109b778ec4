/*
 * Collects events in memory and writes them to a file in batches, one JSON object per line. Each
 * reported event goes into two lists: one waits for the next flush, the other keeps the history
 * until a reset. Nothing reaches the file until Flush is called.
 */
#include "platform/Analytics.h"

#include <nlohmann/json.hpp>

#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Log.h"

namespace rollway::Analytics {
namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kEventsFileName = "analytics.jsonl";

struct Client {
    std::vector<Event> pending;
    std::vector<Event> reported;
};

Client& TheClient() {
    static Client client;
    return client;
}

std::string ToJsonLine(const Event& event) {
    Json params = Json::object();
    for (const auto& [key, value] : event.params) {
        if (const int* number = std::get_if<int>(&value)) {
            params[key] = *number;
        } else {
            params[key] = std::get<std::string>(value);
        }
    }
    // The ordered JSON type keeps insertion order, so each line reads event, params, time.
    Json line = Json::object();
    line["event"] = event.name;
    line["params"] = std::move(params);
    line["time"] = event.time;
    // Text that is not valid UTF-8 is replaced, never thrown about.
    return line.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

void ReportEvent(std::string_view name, Params params) {
    Event event{std::string(name), std::move(params), LocalDateTimeIso8601()};
    // The copy must come first, because the next line moves the event away.
    TheClient().reported.push_back(event);
    TheClient().pending.push_back(std::move(event));
}

bool Flush() {
    Client& client = TheClient();
    if (client.pending.empty()) return true;
    std::string lines;
    for (const Event& event : client.pending) {
        lines += ToJsonLine(event);
        lines += '\n';
    }
    // One append for the whole batch: it lands completely or not at all.
    if (!AppendToFile(PathInData(kEventsFileName), lines)) {
        // The pending list stays untouched on failure, so the next flush writes these events
        // again, ahead of newer ones.
        Log("Analytics: " + std::to_string(client.pending.size()) + " events kept for the next flush");
        return false;
    }
    client.pending.clear();
    return true;
}

std::size_t PendingCount() { return TheClient().pending.size(); }

const std::vector<Event>& ReportedEvents() { return TheClient().reported; }

// Pending events are dropped without being written.
void Reset() { TheClient() = Client{}; }

}  // namespace rollway::Analytics
