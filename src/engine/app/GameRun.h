#pragma once
// One run of the game, cut into steps so that whoever owns the frame loop can drive it:
// the native program loops over Step() itself, a browser calls Step() from its own frame
// callback. Start() sets everything up, Step() plays one frame, Finish() writes what the
// run owes (report, recording, screenshot check) and gives the exit status.
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "engine/app/AutoplayLevelGuard.h"
#include "engine/app/CommandLine.h"
#include "engine/services/FrameTimeStats.h"
#include "engine/app/RunRecording.h"
#include "engine/app/StateHashTrace.h"
#include "engine/input/InputState.h"
#include "engine/input/ScriptedInput.h"
#include "engine/services/RunReportData.h"

namespace rollway {
class World;
namespace data {
class SceneLoader;
}
}  // namespace rollway

namespace rollway::app {

class RenderSession;

// The frame times of the level entry under way, summed up into summaries whenever a new
// entry begins: a run of any length keeps one histogram for the whole run and one for
// the level under way.
struct LevelFrameTimes {
    FrameTimeStats current;
    int entry = -1;
    Json summaries = Json::array();

    void Add(int levelEntry, double milliseconds);
    void Close();
};

class GameRun {
public:
    explicit GameRun(const Options& options);
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // False when the run cannot begin; the reason has been printed and Status() is the
    // exit status.
    bool Start();
    // Plays one frame; false once the run is over (then call Finish).
    bool Step();
    // Ends the run and gives the exit status. Safe to call once after Start succeeded.
    int Finish();
    int Status() const { return status_; }

    // The report as --report would write it now.
    Json Report() const;
    bool Windowed() const;
    // Seconds the frame that just ran should take at most on a window's clock.
    static constexpr std::chrono::microseconds kFramePeriod{16667};
    World& GameWorld() { return *world_; }
    RenderSession* Session() { return session_.get(); }

private:
    bool Fail(int status);

    Options options_;
    int status_ = 0;
    bool finished_ = false;
    RunRecording recording_;
    std::unique_ptr<StateHashTrace> hashes_;
    std::unique_ptr<World> world_;
    std::unique_ptr<data::SceneLoader> loader_;
    input::InputState input_;
    input::ScriptedInput script_;
    bool haveScript_ = false;
    std::unique_ptr<RenderSession> session_;
    // Clock and stopping rules, fixed by Start.
    float dt_ = 1.0f / 60.0f;
    bool realClock_ = false;
    bool guarded_ = false;
    double seconds_ = 60.0;
    std::optional<AutoplayLevelGuard> guard_;
    size_t levelsSeen_ = 0;
    bool guardFired_ = false;
    std::chrono::steady_clock::time_point lastFrame_;
    FrameTimeStats frameMs_;
    WorstPlayFrame worstPlay_;
    LevelFrameTimes levelFrameMs_;
};

}  // namespace rollway::app
