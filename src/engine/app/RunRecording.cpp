#include "engine/app/RunRecording.h"

#include <chrono>

#include "engine/app/RecordingStart.h"
#include "engine/data/JsonFields.h"
#include "platform/Files.h"
#include "platform/Log.h"

namespace rollway::app {

namespace {
// Frames between writes of a recording's buffer: a crash loses at most this much.
constexpr int64_t kFlushFrames = 600;
}  // namespace

RunRecording::~RunRecording() {
    if (!temporaryFolder_.empty()) RemoveReplayFolder(temporaryFolder_);
}

bool RunRecording::Begin(Options& options, std::string& error) {
    const std::string contentRoot = data::ContentRoot();
    if (!options.replayPath.empty()) {
        if (!replay_.LoadFile(options.replayPath, error)) {
            error = "--replay " + error;
            return false;
        }
        const input::RecordingHeader& h = replay_.Header();
        std::string folder;
        if (!PrepareReplayFolder(options.dataDir, h.startFiles, folder, error)) {
            error = "--replay: " + error;
            return false;
        }
        if (options.dataDir.empty()) temporaryFolder_ = folder;
        options.dataDir = folder;
        options.seed = h.seed;
        options.fixedDt = h.frameStep;
        options.level = h.level;
        // The recorded run's length, or up to its last event when it was cut short.
        int64_t frames = replay_.RecordedFrames().value_or(replay_.FramesWithEvents());
        if (!replay_.RecordedFrames())
            Log("rollway: --replay: the recording has no end line (the run stopped early); playing its " +
                std::to_string(frames) + " frame(s) with events");
        if (!options.frames || *options.frames > frames) options.frames = frames;
        // Not an error: an engineer may well replay a player's file on a build with the fix.
        if (h.program != ProgramIdentity() || h.buildJson != BuildJsonHash(contentRoot) ||
            h.content != ContentHash(contentRoot))
            Log("rollway: --replay: recorded by " + h.program + " on content " + h.content + "; this is " +
                ProgramIdentity() + " on content " + ContentHash(contentRoot) +
                ", so the replay may part from the recorded run");
        replaying_ = true;
        return true;
    }
    if (options.recordPath.empty()) return true;
    // The run's seed must be known to be written down.
    if (!options.seed)
        options.seed = static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count() & 0xffffffffu);
    input::RecordingHeader h;
    h.program = ProgramIdentity();
    h.buildJson = BuildJsonHash(contentRoot);
    h.content = ContentHash(contentRoot);
    h.seed = *options.seed;
    h.frameStep = options.fixedDt;
    // Runs without a window step a fixed 60 Hz clock when no step is given.
    if (!h.frameStep && (options.headless || options.offscreen)) h.frameStep = 1.0f / 60.0f;
    h.level = options.level;
    h.headless = options.headless;
    h.startFiles = ReadStartFiles(options.dataDir.empty() ? DataFolder() : options.dataDir);
    if (!recorder_.Open(options.recordPath, h, error)) {
        error = "--record: " + error;
        return false;
    }
    return true;
}

float RunRecording::FrameStep(int64_t frame, float dt, bool realClock) {
    if (replaying_) return replay_.FrameStep(frame).value_or(dt);
    if (realClock) recorder_.CaptureFrameStep(frame, dt);
    return dt;
}

void RunRecording::Input(int64_t frame, input::InputState& input, const CallHandler& onCall) {
    if (replaying_) {
        input.DropQueued();
        replay_.Feed(frame, input, onCall);
    } else {
        recorder_.CaptureFrame(frame, input);
    }
}

void RunRecording::Call(int64_t frame, const std::string& type, const std::string& method) {
    recorder_.CaptureCall(frame, type, method);
}

void RunRecording::AfterFrame(int64_t frame) { recorder_.FlushEvery(frame, kFlushFrames); }

bool RunRecording::Finish(int64_t framesRun, std::string& error) {
    if (!recorder_.Close(framesRun, error)) {
        error = "--record: " + error;
        return false;
    }
    return true;
}

}  // namespace rollway::app
