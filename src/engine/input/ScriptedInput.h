#pragma once
// Scripted touches and keys for tests and tools: a JSON array of events, each
//   {"frame": N, ...}  (0 = the first frame)  or  {"t": SECONDS, ...}  (game time)
// with either
//   "touch": {"finger": 0, "phase": "began"|"moved"|"stationary"|"ended"|"canceled",
//             "x": X, "y": Y}      (fractions of the screen from its top-left corner)
// or
//   "key": "1", "down": true|false
// or, for tools and tests that drive a level past a stage the script cannot play,
//   "call": {"type": "GameStatesManager", "method": "CallTowersSpawned"}
// which runs a named operation on the first active component of that type.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/input/InputState.h"

namespace rollway::input {

class ScriptedInput {
public:
    // Parses a script; on failure returns false with a message naming the event.
    bool Parse(const std::string& text, std::string& error);
    bool LoadFile(const std::string& path, std::string& error);
    // Queues every event due at this frame (0-based) or game time.
    void Feed(int64_t frame, double gameTime, InputState& into);
    // Receives the "call" events as they become due.
    using CallHandler = std::function<void(const std::string& type, const std::string& method)>;
    void SetCallHandler(CallHandler handler) { onCall_ = std::move(handler); }
    bool Finished() const { return next_ >= events_.size(); }
    size_t EventCount() const { return events_.size(); }

private:
    struct Scripted {
        bool byFrame = true;
        int64_t frame = 0;
        double time = 0.0;
        bool stationary = false;  // a "stationary" touch entry changes nothing
        bool isCall = false;
        std::string callType, callMethod;
        RawEvent event;
        float fx = 0, fy = 0;
    };
    std::vector<Scripted> events_;
    size_t next_ = 0;
    CallHandler onCall_;
};

bool KeyFromName(const std::string& name, KeyCode& out);

}  // namespace rollway::input
