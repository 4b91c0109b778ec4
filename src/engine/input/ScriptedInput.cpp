/*
 * Turns a JSON script into a queue of touches, keys and named calls, and plays it back as the run
 * goes on. Parse checks the entries and fills events_ in file order; Feed hands over what has
 * fallen due, starting at next_ and moving it forward, so nothing is played twice. Touches and
 * keys go into the InputState, calls to the handler, which has to be set before the first call
 * falls due. Touch positions stay fractions until Feed scales them by the screen size of that
 * moment.
 */
#include "engine/input/ScriptedInput.h"

#include <cstdint>

#include <nlohmann/json.hpp>

#include "engine/input/InputFile.h"
#include "engine/storage/JsonText.h"

namespace rollway::input {

// The match is exact, so "Escape" is not found, and out keeps its value when no name fits. A name
// added here also belongs in Parse's "unknown key" message, which lists the choices.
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

namespace {

// Fingers on a device get small ids (the first finger down is 0).
constexpr int kMaxFinger = 255;

// "finger" is optional (finger 0).
bool ReadFinger(const nlohmann::json& touch, int& out) {
    auto it = touch.find("finger");
    if (it == touch.end()) {
        out = 0;
        return true;
    }
    if (!it->is_number_integer()) return false;
    // The range is checked in 64 bits before the value is narrowed to int; 4294967296 would
    // otherwise be able to wrap to finger 0. Unsigned values are compared as unsigned, so a huge
    // one cannot turn negative first.
    if (it->is_number_unsigned() ? it->get<std::uint64_t>() > static_cast<std::uint64_t>(kMaxFinger)
                                 : it->get<std::int64_t>() < 0 || it->get<std::int64_t>() > kMaxFinger)
        return false;
    out = it->get<int>();
    return true;
}

// A position on the screen as a fraction of its size; read as a double, since a number
// out of a float's range would not convert.
bool ReadFraction(const nlohmann::json& touch, const char* name, float& out) {
    auto it = touch.find(name);
    if (it == touch.end() || !it->is_number()) return false;
    double v = it->get<double>();
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!(v >= 0.0 && v <= 1.0)) return false;
    out = static_cast<float>(v);
    return true;
}

}  // namespace

bool ScriptedInput::LoadFile(const std::string& path, std::string& error) {
    return LoadInputFile(path, error, [this](const std::string& text, std::string& why) { return Parse(text, why); });
}

bool ScriptedInput::Parse(const std::string& text, std::string& error) {
    using Json = nlohmann::json;
    Json j;
    if (!storage::ParseJsonText(text, j, error)) return false;
    if (!j.is_array()) {
        error = "expected a JSON array of events";
        return false;
    }
    // The old script goes only once the new text is known to be an array; text refused before this
    // point leaves the loaded events and the place in them untouched.
    events_.clear();
    next_ = 0;
    for (size_t i = 0; i < j.size(); ++i) {
        const Json& e = j[i];
        std::string at = "event " + std::to_string(i) + ": ";
        if (!e.is_object()) { error = at + "expected an object"; return false; }
        Scripted s;
        if (e.contains("frame")) {
            // A whole number too large for int64_t, such as 9223372036854775808, comes out
            // negative from the conversion and is refused by the same test. When an entry has both
            // "frame" and "t", "frame" wins.
            if (!e["frame"].is_number_integer() || e["frame"].get<int64_t>() < 0) { error = at + "\"frame\" must be a whole number ≥ 0"; return false; }
            s.frame = e["frame"].get<int64_t>();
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
            // "stationary" leaves the event's kind at its default, which is harmless because Feed
            // skips such entries before looking at it. They still need a valid finger, x and y.
            if (phase == "began") s.event.kind = RawEvent::Kind::FingerDown;
            else if (phase == "moved") s.event.kind = RawEvent::Kind::FingerMove;
            else if (phase == "stationary") s.stationary = true;
            else if (phase == "ended") s.event.kind = RawEvent::Kind::FingerUp;
            else if (phase == "canceled") s.event.kind = RawEvent::Kind::FingerCancel;
            else { error = at + "unknown touch phase \"" + phase + "\""; return false; }
            if (!ReadFinger(t, s.event.finger)) {
                error = at + "touch \"finger\" must be a whole number from 0 to " + std::to_string(kMaxFinger);
                return false;
            }
            if (!ReadFraction(t, "x", s.fx) || !ReadFraction(t, "y", s.fy)) {
                error = at + "touch needs \"x\" and \"y\" from 0 to 1 (fractions of the screen)";
                return false;
            }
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

// An entry that is not due holds back the ones after it, even if their own time has passed: with
// frames 10 and 5 in that order, both are fed at frame 10. Several due entries are fed in one
// call.
void ScriptedInput::Feed(int64_t frame, double gameTime, InputState& into) {
    // Events are taken in file order; each waits until its moment has come.
    while (next_ < events_.size()) {
        Scripted& s = events_[next_];
        // Game time summed from steps can fall just short of a round value: ten steps of 0.1 add
        // up to 0.9999999999999999, which must still reach "t": 1. The small margin covers that.
        bool due = s.byFrame ? frame >= s.frame : gameTime + 1e-9 >= s.time;
        if (!due) break;
        // Moved on before the entry is acted on, so skipped entries count as played and Finished()
        // is already true while the handler runs for a last "call". Without a handler a call is
        // used up silently.
        ++next_;
        if (s.stationary) continue;
        if (s.isCall) {
            if (onCall_) onCall_(s.callType, s.callMethod);
            continue;
        }
        RawEvent e = s.event;
        // With a width of 1080, x = 0.5 becomes 540. Key events pass through here as well and get
        // position (0, 0), since their fractions stay 0.
        e.position = {s.fx * static_cast<float>(into.Width()), s.fy * static_cast<float>(into.Height())};
        into.Push(e);
    }
}

}  // namespace rollway::input
