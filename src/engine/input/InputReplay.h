#pragma once
// Plays a recording (see RecordingFormat.h) back: each frame gets the screen size, the
// raw events and the script calls recorded for it, in the recorded order, instead of
// live input.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/InputState.h"
#include "engine/input/RecordingFormat.h"

namespace rollway::input {

class InputReplay {
public:
    // False with one line naming the line of the file and what is wrong with it.
    bool LoadFile(const std::string& path, std::string& error);
    bool Parse(const std::string& text, std::string& error);

    const RecordingHeader& Header() const { return header_; }
    // Frames the recorded run lasted; none when the file stops early (the run crashed).
    std::optional<int64_t> RecordedFrames() const { return frames_; }
    // The first frame after the last one anything was recorded for.
    int64_t FramesWithEvents() const { return events_.empty() ? 0 : events_.back().frame + 1; }

    // The step of this frame for a real-clock recording; none for a fixed step.
    std::optional<float> FrameStep(int64_t frame) const;
    // Queues everything recorded for this frame; calls go to the handler.
    using CallHandler = std::function<void(const std::string& type, const std::string& method)>;
    void Feed(int64_t frame, InputState& into, const CallHandler& onCall);

private:
    RecordingHeader header_;
    std::vector<RecordedEvent> events_;  // screen, input and calls, in file order
    // Real-clock recordings only: (frame, step) in frame order. Kept by the lines
    // themselves, not indexed by frame, so a file naming a far-off frame costs one entry.
    std::vector<std::pair<int64_t, float>> steps_;
    std::optional<int64_t> frames_;
    size_t next_ = 0;
};

}  // namespace rollway::input
