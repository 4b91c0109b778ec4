/*
 * Converts the header, the events and the end line of a recording to JSON objects and back. The
 * writing side stores values as given, while the reading side checks presence, type and range
 * before it converts a field, and returns false with a reason. Those checks matter because the
 * JSON library throws when a value is converted to a type it does not hold. Touch words come from
 * one table in both directions, and key names go through KeyFromName both ways, so writer and
 * reader agree. StartFilesFitJson has to approve a header before it is written, as HeaderToJson
 * does not look at the texts.
 */
#include "engine/input/RecordingFormat.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/input/ScriptedInput.h"

namespace rollway::input {

using Json = nlohmann::ordered_json;

namespace {

// The names scripts use for keys, so a recording reads like a script.
const char* const kKeyNames[] = {"1", "2", "3", "4", "escape", "space"};

// Inverts KeyFromName by trying each listed name until one gives this key, so there is no second
// table of key codes to maintain. Returns null for a key whose name is not in kKeyNames; a key
// newly added to scripts must be listed there to be recorded by name.
const char* KeyName(KeyCode key) {
    for (const char* name : kKeyNames) {
        KeyCode k;
        if (KeyFromName(name, k) && k == key) return name;
    }
    return nullptr;
}

// Pairs the word in the file with the raw event kind. EventToJson searches by kind and
// EventFromJson by word.
struct TouchName {
    const char* name;
    RawEvent::Kind kind;
};
const TouchName kTouchNames[] = {{"down", RawEvent::Kind::FingerDown},
                                 {"move", RawEvent::Kind::FingerMove},
                                 {"up", RawEvent::Kind::FingerUp},
                                 {"cancel", RawEvent::Kind::FingerCancel}};

// The type test comes first, since get on a string would throw.
bool IsFiniteNumber(const Json& j) { return j.is_number() && std::isfinite(j.get<double>()); }

// True for an integer within lo and hi, both included. A number written as 5.0 is held as floating
// point and refused.
bool WholeNumber(const Json& j, int64_t lo, int64_t hi) {
    if (!j.is_number_integer()) return false;
    // Large unsigned values are capped before the cast. 18446744073709551615 would otherwise turn
    // into -1; capped, it becomes 9223372036854775807, which is still above kLastFrame and so
    // refused as a frame.
    int64_t v = j.is_number_unsigned()
                    ? static_cast<int64_t>(std::min<uint64_t>(j.get<uint64_t>(), std::numeric_limits<int64_t>::max()))
                    : j.get<int64_t>();
    return v >= lo && v <= hi;
}

// The last frame an event may name: one past it must still be a frame count.
constexpr int64_t kLastFrame = std::numeric_limits<int64_t>::max() - 1;

// Valid UTF-8 is what serialising leaves alone both when dropping and when replacing
// the bytes that are not.
bool IsUtf8(const std::string& text) {
    // For the letter a, the byte 0xFF and the letter b, ignoring gives "ab" while replacing puts a
    // substitute character between the letters, so the two differ and the text is refused.
    const Json j = text;
    return j.dump(-1, ' ', false, Json::error_handler_t::ignore) ==
           j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

// Names are checked as well as contents, because both become JSON strings. The first file that
// does not fit ends the check.
bool StartFilesFitJson(const RecordingHeader& header, std::string& error) {
    for (const auto& [name, text] : header.startFiles)
        if (!IsUtf8(name) || !IsUtf8(text)) {
            // The name itself may be the bad text, so it is written with replacement, which cannot
            // throw over it.
            error = "the data folder's file " + Json(name).dump(-1, ' ', false, Json::error_handler_t::replace) +
                    " is not UTF-8 text, which a recording cannot carry; move it out of the folder to record";
            return false;
        }
    return true;
}

Json HeaderToJson(const RecordingHeader& h) {
    // Made an object explicitly: with no start files a plain Json would be written as null, which
    // HeaderFromJson refuses.
    Json files = Json::object();
    for (const auto& [name, text] : h.startFiles) files[name] = text;
    return Json{{"rollway_recording", kRecordingFormatVersion},
                {"program", h.program},
                {"build_json", h.buildJson},
                {"content", h.content},
                {"seed", h.seed},
                {"frame_step", h.frameStep ? Json(*h.frameStep) : Json(nullptr)},
                {"level", h.level ? Json(*h.level) : Json(nullptr)},
                {"headless", h.headless},
                {"start_files", files}};
}

// Checks the marker, then the version, then the fields, so a recording of another format is
// reported as that and not as a missing field. On failure out may be partly filled.
bool HeaderFromJson(const Json& j, RecordingHeader& out, std::string& error) {
    if (!j.is_object() || !j.contains("rollway_recording")) {
        error = "not a rollway recording (the first line has no \"rollway_recording\")";
        return false;
    }
    // A version of another type, such as a string, also compares unequal and gets this message.
    if (j["rollway_recording"] != kRecordingFormatVersion) {
        error = "recording format " + j["rollway_recording"].dump() + " is not the one this program reads (" +
                std::to_string(kRecordingFormatVersion) + ")";
        return false;
    }
    out = RecordingHeader{};
    for (const char* key : {"program", "build_json", "content"})
        if (!j.contains(key) || !j[key].is_string()) {
            error = std::string("the header needs \"") + key + "\" as a string";
            return false;
        }
    out.program = j["program"].get<std::string>();
    out.buildJson = j["build_json"].get<std::string>();
    out.content = j["content"].get<std::string>();
    // The limits are those of the 32-bit seed: 4294967296 is refused here, where the conversion
    // below would wrap it to 0.
    if (!j.contains("seed") || !WholeNumber(j["seed"], 0, std::numeric_limits<std::uint32_t>::max())) {
        error = "the header needs \"seed\", a whole number from 0 to 4294967295";
        return false;
    }
    out.seed = j["seed"].get<std::uint32_t>();
    // Steps of 0.02 and 1 pass; 0 and 1.5 do not.
    if (!j.contains("frame_step") || !(j["frame_step"].is_null() || IsFiniteNumber(j["frame_step"])) ||
        (j["frame_step"].is_number() && !(j["frame_step"].get<double>() > 0.0 && j["frame_step"].get<double>() <= 1.0))) {
        error = "the header needs \"frame_step\": seconds above 0 and at most 1, or null for the real clock";
        return false;
    }
    // Null leaves frameStep empty, and that is what lets InputReplay accept "dt" lines.
    if (j["frame_step"].is_number()) out.frameStep = j["frame_step"].get<float>();
    if (!j.contains("level") || !(j["level"].is_null() || WholeNumber(j["level"], 1, std::numeric_limits<int>::max()))) {
        error = "the header needs \"level\": a level number of 1 or more, or null";
        return false;
    }
    // Null leaves the level unset, as HeaderToJson wrote it.
    if (!j["level"].is_null()) out.level = j["level"].get<int>();
    if (!j.contains("headless") || !j["headless"].is_boolean()) {
        error = "the header needs \"headless\": true or false";
        return false;
    }
    out.headless = j["headless"].get<bool>();
    if (!j.contains("start_files") || !j["start_files"].is_object()) {
        error = "the header needs \"start_files\": an object of file names and contents";
        return false;
    }
    for (const auto& [name, text] : j["start_files"].items()) {
        // Plain names only: a recording must not write outside the folder it is replayed in.
        if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos || !text.is_string()) {
            error = "start file \"" + name + "\" needs a plain file name and its contents as a string";
            return false;
        }
        out.startFiles.emplace_back(name, text.get<std::string>());
    }
    return true;
}

// Each kind writes the key by which EventFromJson recognises it. Finger 0 going down at (540, 960)
// in frame 12 becomes frame 12, touch "down", finger 0, x 540.0, y 960.0.
Json EventToJson(const RecordedEvent& e) {
    Json j = Json{{"frame", e.frame}};
    switch (e.kind) {
        case RecordedEvent::Kind::Screen: j["screen"] = Json::array({e.width, e.height}); break;
        case RecordedEvent::Kind::FrameStep: j["dt"] = e.dt; break;
        case RecordedEvent::Kind::Call: j["call"] = Json{{"type", e.callType}, {"method", e.callMethod}}; break;
        case RecordedEvent::Kind::Input:
            if (e.input.kind == RawEvent::Kind::KeyDown || e.input.kind == RawEvent::Kind::KeyUp) {
                const char* name = KeyName(e.input.key);
                j["key"] = name ? name : "";
                j["down"] = e.input.kind == RawEvent::Kind::KeyDown;
            } else {
                for (const TouchName& t : kTouchNames)
                    if (t.kind == e.input.kind) j["touch"] = t.name;
                j["finger"] = e.input.finger;
                // Positions as the float pixels the game saw: JSON carries them exactly.
                j["x"] = e.input.position.x;
                j["y"] = e.input.position.y;
            }
            break;
    }
    return j;
}

// Tries "touch", "key", "call", "dt" and "screen" in that order; the first one present decides the
// kind, and keys of the others are ignored.
bool EventFromJson(const Json& j, RecordedEvent& out, std::string& error) {
    if (!j.is_object()) {
        error = "expected an object";
        return false;
    }
    // The upper limit keeps the frame + 1 in InputReplay::FramesWithEvents from overflowing.
    if (!j.contains("frame") || !WholeNumber(j["frame"], 0, kLastFrame)) {
        error = "\"frame\" must be a whole number ≥ 0";
        return false;
    }
    // Touch and key lines do not set out.kind below, so they rely on a fresh RecordedEvent being
    // of kind Input.
    out = RecordedEvent{};
    out.frame = j["frame"].get<int64_t>();
    if (j.contains("touch")) {
        const Json& t = j["touch"];
        bool known = false;
        for (const TouchName& n : kTouchNames)
            if (t.is_string() && t.get<std::string>() == n.name) {
                out.input.kind = n.kind;
                known = true;
            }
        if (!known) {
            error = "\"touch\" must be \"down\", \"move\", \"up\" or \"cancel\"";
            return false;
        }
        // Limited to the range of int, so the conversion below keeps the number whole.
        if (!j.contains("finger") || !WholeNumber(j["finger"], 0, std::numeric_limits<int>::max())) {
            error = "a touch needs \"finger\", a whole number ≥ 0";
            return false;
        }
        if (!j.contains("x") || !j.contains("y") || !IsFiniteNumber(j["x"]) || !IsFiniteNumber(j["y"])) {
            error = "a touch needs \"x\" and \"y\" in pixels";
            return false;
        }
        out.input.finger = j["finger"].get<int>();
        out.input.position = {j["x"].get<float>(), j["y"].get<float>()};
    } else if (j.contains("key")) {
        // KeyFromName puts the key straight into out.input.key.
        if (!j["key"].is_string() || !KeyFromName(j["key"].get<std::string>(), out.input.key)) {
            error = "unknown key (use \"1\"-\"4\", \"escape\", \"space\")";
            return false;
        }
        if (!j.contains("down") || !j["down"].is_boolean()) {
            error = "a key needs \"down\": true|false";
            return false;
        }
        out.input.kind = j["down"].get<bool>() ? RawEvent::Kind::KeyDown : RawEvent::Kind::KeyUp;
    } else if (j.contains("call")) {
        const Json& c = j["call"];
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string() || !c.contains("method") ||
            !c["method"].is_string()) {
            error = "a call needs \"type\" and \"method\" names";
            return false;
        }
        out.kind = RecordedEvent::Kind::Call;
        out.callType = c["type"].get<std::string>();
        out.callMethod = c["method"].get<std::string>();
    } else if (j.contains("dt")) {
        // Zero is allowed here, unlike in the header's "frame_step": a single frame may have been
        // given no time.
        if (!IsFiniteNumber(j["dt"]) || !(j["dt"].get<double>() >= 0.0)) {
            error = "\"dt\" must be a number of seconds ≥ 0";
            return false;
        }
        out.kind = RecordedEvent::Kind::FrameStep;
        out.dt = j["dt"].get<float>();
    } else if (j.contains("screen")) {
        const Json& s = j["screen"];
        // Each side must be from 1 to 65536, so [0, 1920] is refused and a replay never sets an
        // empty screen.
        if (!s.is_array() || s.size() != 2 || !WholeNumber(s[0], 1, 1 << 16) || !WholeNumber(s[1], 1, 1 << 16)) {
            error = "\"screen\" must be [width, height] in pixels";
            return false;
        }
        out.kind = RecordedEvent::Kind::Screen;
        out.width = s[0].get<int>();
        out.height = s[1].get<int>();
    } else {
        // A line with nothing but "frame" ends up here.
        error = "needs \"touch\", \"key\", \"call\", \"dt\" or \"screen\"";
        return false;
    }
    return true;
}

// Has no "frame" key, so EventFromJson would refuse it; InputReplay::Parse looks for "end" before
// calling that.
Json EndToJson(int64_t frames) { return Json{{"end", Json{{"frames", frames}}}}; }

}  // namespace rollway::input
