#pragma once
// The file --record writes and --replay reads: JSON lines, one object per line, so a
// recording cut short by a crash still plays up to its last line, and one event can be
// found and changed in a text editor.
//
//   line 1   {"rollway_recording": 1, "program": "rollway 0.1.0", "build_json": HASH,
//             "content": HASH, "seed": 2, "frame_step": 0.016666668 (null: the real
//             clock, with a "dt" line per frame), "level": null or N (--level),
//             "headless": true, "start_files": {"prefs.json": "...", ...}}
//   then, in frame order (frames count from 0, as in --script):
//            {"frame": 0, "screen": [1080, 1920]}          screen size from this frame on
//            {"frame": 0, "dt": 0.0171}                    this frame's step (real clock)
//            {"frame": 12, "touch": "down", "finger": 0, "x": 540.5, "y": 300.25}
//                                 "down" | "move" | "up" | "cancel"; x, y in pixels
//            {"frame": 40, "key": "3", "down": true}
//            {"frame": 41, "call": {"type": "GameStatesManager", "method": "CallTowersSpawned"}}
//   last     {"end": {"frames": 5123}}                     frames the run lasted
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/input/InputState.h"

namespace rollway::input {

inline constexpr int kRecordingFormatVersion = 1;

struct RecordingHeader {
    std::string program;       // name and version of the program that recorded
    std::string buildJson;     // hash of the content's build.json
    std::string content;       // hash of every file of the content folder
    std::uint32_t seed = 0;
    std::optional<float> frameStep;  // none: the real clock, each frame's step recorded
    std::optional<int> level;        // a test launch's level
    bool headless = true;
    // The data folder's files as the run found them (name, contents), sorted by name.
    std::vector<std::pair<std::string, std::string>> startFiles;
};

struct RecordedEvent {
    enum class Kind { Input, Call, FrameStep, Screen } kind = Kind::Input;
    int64_t frame = 0;
    RawEvent input{};
    float dt = 0.0f;
    int width = 0, height = 0;
    std::string callType, callMethod;
};

// False, naming the file, when a start file's name or contents are not UTF-8 text: a JSON
// line cannot carry them as they are, and a changed copy would not replay the run.
bool StartFilesFitJson(const RecordingHeader& header, std::string& error);
nlohmann::ordered_json HeaderToJson(const RecordingHeader& header);
bool HeaderFromJson(const nlohmann::ordered_json& j, RecordingHeader& out, std::string& error);
nlohmann::ordered_json EventToJson(const RecordedEvent& event);
bool EventFromJson(const nlohmann::ordered_json& j, RecordedEvent& out, std::string& error);
nlohmann::ordered_json EndToJson(int64_t frames);

}  // namespace rollway::input
