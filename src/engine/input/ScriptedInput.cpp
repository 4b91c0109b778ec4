#include "engine/input/ScriptedInput.h"

#include <climits>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "platform/Files.h"

namespace rollway::input {

bool KeyFromName(const std::string& name, KeyCode& out) {
    static const std::pair<const char*, KeyCode> kNames[] = {
        {"1", KeyCode::Alpha1}, {"2", KeyCode::Alpha2}, {"3", KeyCode::Alpha3}, {"4", KeyCode::Alpha4},
        {"escape", KeyCode::Escape}, {"space", KeyCode::Space}};
    for (const auto& [n, k] : kNames)
        if (name == n) {
            out = k;
            return true;
        }
    return false;
}

bool ScriptedInput::LoadFile(const std::string& path, std::string& error) {
    auto text = ReadWholeFile(path);
    if (!text) {
        error = path + ": cannot read the file";
        return false;
    }
    if (!Parse(*text, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

bool ScriptedInput::Parse(const std::string& text, std::string& error) {
    using Json = nlohmann::json;
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_array()) {
        error = "expected a JSON array of events";
        return false;
    }
    events_.clear();
    next_ = 0;
    for (size_t i = 0; i < j.size(); ++i) {
        const Json& e = j[i];
        std::string at = "event " + std::to_string(i) + ": ";
        if (!e.is_object()) { error = at + "expected an object"; return false; }
        Scripted s;
        if (e.contains("frame")) {
            if (!e["frame"].is_number_integer() || e["frame"].get<long>() < 0) { error = at + "\"frame\" must be a whole number ≥ 0"; return false; }
            s.frame = e["frame"].get<long>();
        } else if (e.contains("t")) {
            if (!e["t"].is_number() || e["t"].get<double>() < 0) { error = at + "\"t\" must be a number of seconds ≥ 0"; return false; }
            s.byFrame = false;
            s.time = e["t"].get<double>();
        } else {
            error = at + "needs \"frame\" or \"t\"";
            return false;
        }
        if (e.contains("touch")) {
            const Json& t = e["touch"];
            if (!t.is_object() || !t.contains("phase") || !t["phase"].is_string()) { error = at + "touch needs a \"phase\""; return false; }
            std::string phase = t["phase"].get<std::string>();
            if (phase == "began") s.event.kind = RawEvent::Kind::FingerDown;
            else if (phase == "moved") s.event.kind = RawEvent::Kind::FingerMove;
            else if (phase == "stationary") s.stationary = true;
            else if (phase == "ended") s.event.kind = RawEvent::Kind::FingerUp;
            else if (phase == "canceled") s.event.kind = RawEvent::Kind::FingerCancel;
            else { error = at + "unknown touch phase \"" + phase + "\""; return false; }
            if (t.contains("finger")) {
                // Finger ids are ints: anything else would be cut down to one unnoticed.
                const Json& f = t["finger"];
                const bool whole = f.is_number_unsigned() ? f.get<uint64_t>() <= INT_MAX
                                                          : f.is_number_integer() && f.get<int64_t>() >= 0 &&
                                                                f.get<int64_t>() <= INT_MAX;
                if (!whole) {
                    error = at + "touch \"finger\" must be a whole number from 0 to " + std::to_string(INT_MAX);
                    return false;
                }
                s.event.finger = f.get<int>();
            }
            if (!t.contains("x") || !t.contains("y") || !t["x"].is_number() || !t["y"].is_number()) {
                error = at + "touch needs \"x\" and \"y\" (fractions of the screen)";
                return false;
            }
            s.fx = t["x"].get<float>();
            s.fy = t["y"].get<float>();
        } else if (e.contains("key")) {
            if (!e["key"].is_string() || !KeyFromName(e["key"].get<std::string>(), s.event.key)) {
                error = at + "unknown key (use \"1\"-\"4\", \"escape\", \"space\")";
                return false;
            }
            if (!e.contains("down") || !e["down"].is_boolean()) { error = at + "key needs \"down\": true|false"; return false; }
            s.event.kind = e["down"].get<bool>() ? RawEvent::Kind::KeyDown : RawEvent::Kind::KeyUp;
        } else if (e.contains("call")) {
            const Json& c = e["call"];
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string() || !c.contains("method") ||
                !c["method"].is_string()) {
                error = at + "call needs \"type\" and \"method\" names";
                return false;
            }
            s.isCall = true;
            s.callType = c["type"].get<std::string>();
            s.callMethod = c["method"].get<std::string>();
        } else {
            error = at + "needs \"touch\", \"key\" or \"call\"";
            return false;
        }
        events_.push_back(s);
    }
    return true;
}

void ScriptedInput::Feed(long frame, double gameTime, InputState& into) {
    // Events are taken in file order; each waits until its moment has come.
    while (next_ < events_.size()) {
        Scripted& s = events_[next_];
        bool due = s.byFrame ? frame >= s.frame : gameTime + 1e-9 >= s.time;
        if (!due) break;
        ++next_;
        if (s.stationary) continue;
        if (s.isCall) {
            if (onCall_) onCall_(s.callType, s.callMethod);
            continue;
        }
        RawEvent e = s.event;
        e.position = {s.fx * static_cast<float>(into.Width()), s.fy * static_cast<float>(into.Height())};
        into.Push(e);
    }
}

}  // namespace rollway::input
