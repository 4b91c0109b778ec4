#pragma once
// --record and --replay in the program's run: writes every input event that reaches the
// input state, with its frame, and what a replay needs to start where the run started; or
// plays such a file back in place of live input (no bot: its taps are in the file).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/app/CommandLine.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputReplay.h"

namespace rollway::app {

class RunRecording {
public:
    using CallHandler = input::InputReplay::CallHandler;

    ~RunRecording();

    // Before anything reads the data folder. Replaying: loads the recording, puts its
    // seed, frame step, level and length into options and its start files into a fresh
    // data folder. Recording: fixes the seed and opens the file. False with one line.
    bool Begin(Options& options, std::string& error);
    bool Replaying() const { return replaying_; }

    // The step of this frame: a real-clock recording's own, else dt (and a recording of
    // the real clock keeps it).
    float FrameStep(int64_t frame, float dt, bool realClock);
    // The input step, before the input state applies its queue: replaying swaps live
    // events for the recorded ones, recording keeps the queue.
    void Input(int64_t frame, input::InputState& input, const CallHandler& onCall);
    // A script call about to run (kept by a recording).
    void Call(int64_t frame, const std::string& type, const std::string& method);
    void AfterFrame(int64_t frame);
    // Closes the recording and removes a replay's temporary folder; false with one line.
    bool Finish(int64_t framesRun, std::string& error);

private:
    input::InputRecorder recorder_;
    input::InputReplay replay_;
    bool replaying_ = false;
    std::string temporaryFolder_;
};

}  // namespace rollway::app
