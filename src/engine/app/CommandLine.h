#pragma once
// Flags of the rollway program. None is needed to play.
#include <cstdint>
#include <optional>
#include <string>

namespace rollway::app {

struct Options {
    bool headless = false;                // no window, no GL
    bool offscreen = false;               // render without a window or display
    std::string dataDir;                  // persistent data folder (saves, prefs)
    std::optional<uint32_t> seed;
    std::optional<float> fixedDt;         // seconds per frame instead of the real clock
    std::optional<int64_t> frames;           // stop after this many frames
    std::optional<double> seconds;        // stop after this much game time
    std::optional<int> level;             // test launch from this level number
    std::string scriptPath;               // scripted touches and keys
    bool autoplay = false;
    std::optional<int> levels;            // with --autoplay: end after this many levels
    // Game time a bot may spend in one level before the run counts it as stuck; no flag
    // sets it (tests make it small).
    double autoplayLevelSeconds = 900.0;
    std::string reportPath;               // JSON summary at exit ("-" = standard output)
    std::string screenshotPath;
    std::optional<int64_t> screenshotFrame;
    bool debugDraw = false;               // colliders and navigation mesh over the scene
    // Recordings and state fingerprints, for reproducing a run.
    std::string recordPath;               // write every input event of the run here
    std::string replayPath;               // play a recording instead of live input
    std::optional<int64_t> hashEvery;        // a state hash in the report every N frames
    bool help = false;
};

// Returns false with one line of explanation when a flag or value is wrong.
bool ParseCommandLine(int argc, const char* const* argv, Options& out, std::string& error);
const char* UsageText();

}  // namespace rollway::app
