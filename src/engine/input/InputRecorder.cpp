/*
 * Collects what happens in each frame as events in memory and writes them to the recording as one
 * JSON line each. While file_ is null, the capture calls, FlushEvery and Close do nothing, so Open
 * comes first. Call order in pending_ becomes line order in the file. A failed write sets failed_,
 * which stays set until Close reports it.
 */
#include "engine/input/InputRecorder.h"

#include <cerrno>
#include <cstring>

namespace rollway::input {

namespace {
// Room for a long, busy session before the buffer would have to grow (it is emptied at
// every write anyway).
constexpr size_t kReservedEvents = 1 << 14;

bool WriteLine(std::FILE* file, const nlohmann::ordered_json& line) {
    // Every text was checked to be UTF-8 on the way in; replacing keeps serialising from
    // ever having to throw.
    const std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    return std::fwrite(text.data(), 1, text.size(), file) == text.size();
}
}  // namespace

InputRecorder::InputRecorder() { pending_.reserve(kReservedEvents); }

// Writes neither the pending events nor the end line; Close does that.
InputRecorder::~InputRecorder() {
    if (file_) std::fclose(file_);
}

bool InputRecorder::Open(const std::string& path, const RecordingHeader& header, std::string& error) {
    path_ = path;
    // Checked before fopen, whose "wb" would already have emptied an existing file at this path.
    if (!StartFilesFitJson(header, error)) return false;
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) {
        error = "cannot write " + path + " (" + std::strerror(errno) + ")";
        return false;
    }
    // Flushing at once brings out a write error before any event is captured.
    if (!WriteLine(file_, HeaderToJson(header)) || std::fflush(file_) != 0) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

void InputRecorder::CaptureFrame(int64_t frame, const InputState& input) {
    if (!file_) return;
    // The remembered size starts at 0 by 0, so the first captured frame normally records its size,
    // ahead of that frame's input.
    if (input.Width() != width_ || input.Height() != height_) {
        width_ = input.Width();
        height_ = input.Height();
        RecordedEvent e;
        e.kind = RecordedEvent::Kind::Screen;
        e.frame = frame;
        e.width = width_;
        e.height = height_;
        pending_.push_back(e);
    }
    // Must run before InputState::BeginFrame, which empties this queue.
    for (const RawEvent& raw : input.Queued()) {
        RecordedEvent e;
        e.kind = RecordedEvent::Kind::Input;
        e.frame = frame;
        e.input = raw;
        pending_.push_back(e);
    }
}

void InputRecorder::CaptureCall(int64_t frame, const std::string& type, const std::string& method) {
    if (!file_) return;
    RecordedEvent e;
    e.kind = RecordedEvent::Kind::Call;
    e.frame = frame;
    e.callType = type;
    e.callMethod = method;
    pending_.push_back(e);
}

void InputRecorder::CaptureFrameStep(int64_t frame, float dt) {
    if (!file_) return;
    RecordedEvent e;
    e.kind = RecordedEvent::Kind::FrameStep;
    e.frame = frame;
    e.dt = dt;
    pending_.push_back(e);
}

bool InputRecorder::WritePending() {
    for (const RecordedEvent& e : pending_)
        if (!WriteLine(file_, EventToJson(e))) failed_ = true;
    // Cleared even after a failed write: lost lines are not tried again.
    pending_.clear();
    if (std::fflush(file_) != 0) failed_ = true;
    return !failed_;
}

void InputRecorder::FlushEvery(int64_t frame, int64_t frames) {
    // With frames = 300, frame 299 returns here, frame 300 writes, and the next write comes at
    // 600.
    if (!file_ || frame - lastFlushFrame_ < frames) return;
    lastFlushFrame_ = frame;
    WritePending();
}

bool InputRecorder::Close(int64_t framesRun, std::string& error) {
    if (!file_) return true;
    WritePending();
    if (!WriteLine(file_, EndToJson(framesRun))) failed_ = true;
    // fclose writes out whatever is still buffered, so its result counts too.
    if (std::fclose(file_) != 0) failed_ = true;
    file_ = nullptr;
    if (failed_) error = "could not write all of the recording to " + path_;
    return !failed_;
}

}  // namespace rollway::input
