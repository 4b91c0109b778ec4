/*
 * Parses a recording line by line into a header, a list of events and a list of frame steps, then
 * hands them out by frame. Feed moves next_ forward through events_ and never back, so frames must
 * be fed in rising order; a new Parse rewinds it. FrameStep searches its list instead and can be
 * asked about frames in any order.
 */
#include "engine/input/InputReplay.h"

#include <algorithm>
#include <sstream>

#include "engine/input/InputFile.h"

namespace rollway::input {

using Json = nlohmann::ordered_json;

bool InputReplay::LoadFile(const std::string& path, std::string& error) {
    return LoadInputFile(path, error, [this](const std::string& text, std::string& why) { return Parse(text, why); });
}

// Stops at the first bad line, leaving the members filled with what came before it. A file without
// an "end" line still loads, with frames_ empty.
bool InputReplay::Parse(const std::string& text, std::string& error) {
    header_ = RecordingHeader{};
    events_.clear();
    steps_.clear();
    frames_.reset();
    next_ = 0;
    std::istringstream lines(text);
    std::string line;
    int64_t lineNumber = 0;
    int64_t lastFrame = 0;
    bool haveHeader = false;
    auto fail = [&](const std::string& what) {
        error = "line " + std::to_string(lineNumber) + ": " + what;
        return false;
    };
    while (std::getline(lines, line)) {
        ++lineNumber;
        if (line.empty()) continue;
        // frames_ doubles as the sign that the "end" line has been read.
        if (frames_) return fail("nothing may follow the \"end\" line");
        // The false argument makes a syntax error come back as a discarded value instead of an
        // exception.
        Json j = Json::parse(line, nullptr, false);
        if (j.is_discarded()) return fail("not a JSON object");
        if (!haveHeader) {
            std::string why;
            if (!HeaderFromJson(j, header_, why)) return fail(why);
            haveHeader = true;
            continue;
        }
        if (j.is_object() && j.contains("end")) {
            const Json& end = j["end"];
            // If the last line was for frame 10, a count of 10 passes and 9 is refused.
            if (!end.is_object() || !end.contains("frames") || !end["frames"].is_number_integer() ||
                end["frames"].get<int64_t>() < lastFrame)
                return fail("\"end\" needs \"frames\", no fewer than the frames recorded");
            frames_ = end["frames"].get<int64_t>();
            continue;
        }
        RecordedEvent e;
        std::string why;
        if (!EventFromJson(j, e, why)) return fail(why);
        // Equal frames are fine. Feed and the binary search in FrameStep both rely on this order.
        if (e.frame < lastFrame) return fail("frame " + std::to_string(e.frame) + " comes after frame " +
                                             std::to_string(lastFrame) + ": lines must be in frame order");
        lastFrame = e.frame;
        if (e.kind == RecordedEvent::Kind::FrameStep) {
            if (header_.frameStep) return fail("\"dt\" lines belong to real-clock recordings (\"frame_step\": null)");
            // A second line for one frame replaces the first.
            if (!steps_.empty() && steps_.back().first == e.frame) steps_.back().second = e.dt;
            else steps_.emplace_back(e.frame, e.dt);
            continue;
        }
        events_.push_back(e);
    }
    if (!haveHeader) {
        error = "empty file: not a rollway recording";
        return false;
    }
    return true;
}

std::optional<float> InputReplay::FrameStep(int64_t frame) const {
    if (header_.frameStep) return std::nullopt;
    // With steps for frames 0 and 3, frame 3 gets its own step, frame 1 gets 0 and frame 4 gets
    // none.
    auto at = std::lower_bound(steps_.begin(), steps_.end(), frame,
                               [](const std::pair<int64_t, float>& step, int64_t f) { return step.first < f; });
    if (at != steps_.end() && at->first == frame) return at->second;
    // A frame the recording passed over without a step was given no time.
    if (frame >= 0 && !steps_.empty() && frame < steps_.back().first) return 0.0f;
    return std::nullopt;
}

void InputReplay::Feed(int64_t frame, InputState& into, const CallHandler& onCall) {
    // Using <= means events of a frame that was never fed are delivered with the next one fed.
    while (next_ < events_.size() && events_[next_].frame <= frame) {
        const RecordedEvent& e = events_[next_++];
        switch (e.kind) {
            case RecordedEvent::Kind::Screen: into.SetScreenSize(e.width, e.height); break;
            case RecordedEvent::Kind::Input: into.Push(e.input); break;
            case RecordedEvent::Kind::Call:
                // Without a handler the call is passed over, yet still used up.
                if (onCall) onCall(e.callType, e.callMethod);
                break;
            case RecordedEvent::Kind::FrameStep: break;
        }
    }
}

}  // namespace rollway::input
