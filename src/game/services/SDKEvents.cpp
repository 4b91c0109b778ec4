#include "game/services/SDKEvents.h"

#include <algorithm>

#include "platform/Log.h"
#include "platform/Math.h"
#include "platform/Time.h"

namespace rollway {

void SDKEvents::Awake() {
    Instance = this;
    _startLevelTime = Time::RealTimeSinceStart();
}

// Play time on the game's own unscaled clock: real time in a window, the fixed step in
// runs without one, so a repeated run reports the same time.
int SDKEvents::PassLevelTime() const {
    return TruncToInt32(std::max(0.0, Time::RealTimeSinceStart() - _startLevelTime));
}

void SDKEvents::LevelStarted(int level) {
    _startLevelTime = Time::RealTimeSinceStart();
    _data = {{"level_number", level}};
    Analytics::ReportEvent("level_start", _data);
    Analytics::Flush();
    Log("<color=yellow>Level started: " + std::to_string(level) + "</color>");
}

void SDKEvents::LevelEnded(int level, const std::string& result, bool) {
    // One reading of the clock, so the event and the log line agree.
    const int time = PassLevelTime();
    _data = {{"level_number", level}, {"result", result}, {"time", time}};
    Analytics::ReportEvent("level_finish", _data);
    Analytics::Flush();
    Log("<color=yellow>Level finished: " + std::to_string(level) + "; Result: " + result + ";</color>" +
        "<color=yellow> Time: " + std::to_string(time) + ";</color>");
}

}  // namespace rollway
