#pragma once
// Writes a recording (see RecordingFormat.h) while the game runs. The frame loop only
// appends to a buffer reserved up front; the buffer goes to the file every few hundred
// frames and at the end, so a run that crashes still leaves most of its input behind.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/input/InputState.h"
#include "engine/input/RecordingFormat.h"

namespace rollway::input {

class InputRecorder {
public:
    InputRecorder();
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // Creates the file and writes the header line; false with the reason when it cannot.
    bool Open(const std::string& path, const RecordingHeader& header, std::string& error);
    bool IsOpen() const { return file_ != nullptr; }

    // The raw events the input state is about to apply in this frame (device, script and
    // bot alike), and the screen size when it has changed.
    void CaptureFrame(int64_t frame, const InputState& input);
    void CaptureCall(int64_t frame, const std::string& type, const std::string& method);
    void CaptureFrameStep(int64_t frame, float dt);
    // Writes what is buffered when enough frames have gone by since the last write.
    void FlushEvery(int64_t frame, int64_t frames);
    // Writes the rest and the end line; false with the reason when writing failed.
    bool Close(int64_t framesRun, std::string& error);

private:
    bool WritePending();

    std::FILE* file_ = nullptr;
    std::string path_;
    std::vector<RecordedEvent> pending_;
    int64_t lastFlushFrame_ = 0;
    int width_ = 0, height_ = 0;
    bool failed_ = false;
};

}  // namespace rollway::input
