// The input is a --script file. A script the parser accepts is played to its end into
// an input state, a few events per frame, as the program plays it.
#include <cstdint>
#include <limits>
#include <string>

#include "Harnesses.h"
#include "engine/input/InputState.h"
#include "engine/input/ScriptedInput.h"

namespace rollway::fuzz {

int Script(const uint8_t* data, size_t size) {
    input::ScriptedInput script;
    std::string error;
    if (!script.Parse(std::string(reinterpret_cast<const char*>(data), size), error)) return 0;
    int calls = 0;
    script.SetCallHandler([&](const std::string&, const std::string&) { ++calls; });
    input::InputState state;
    // Frames and times in scripts can be far apart; stepping frame by frame to the last
    // one would take for ever, so a few frames run, then everything left comes due.
    for (int64_t frame = 0; frame < 8 && !script.Finished(); ++frame) {
        script.Feed(frame, static_cast<double>(frame) / 60.0, state);
        state.BeginFrame();
    }
    script.Feed(std::numeric_limits<int64_t>::max(), std::numeric_limits<double>::infinity(), state);
    state.BeginFrame();
    state.BeginFrame();
    return 0;
}

}  // namespace rollway::fuzz
