#include "engine/app/CommandLine.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace rollway::app {

namespace {

// Accepts a decimal number just when it reaches to the end of the string: "12" and "-3" pass,
// while "12x" and "0x10" stop at the x and fail. out is left alone on failure, so callers must
// test the result before they read it.
bool ToInt64(const std::string& s, int64_t& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an old error would make
    // a good number fail.
    errno = 0;
    long long v = std::strtoll(s.c_str(), &end, 10);
    // Text without digits needs no test of its own: end then stays at the start, which is not the
    // terminator because the empty string was turned away above.
    if (errno != 0 || *end != '\0') return false;
    out = v;
    return true;
}

// Works like ToInt64 but also takes forms such as "0.5" and "1e-3". The isfinite test is needed
// because strtod reads "inf" and "nan" as valid numbers without setting errno.
bool ToDouble(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(s.c_str(), &end);
    if (errno != 0 || *end != '\0' || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// Bounds of a fixed frame step: a step far below a tenth of a millisecond would vanish
// when added to the game clock (a float), and one above a second is no longer a frame.
constexpr double kMinFixedDt = 1e-4;
// Both limits are inclusive. They are also spelled out in UsageText and in the --fixed-dt error,
// which have to change with them.
constexpr double kMaxFixedDt = 1.0;

}  // namespace

// This text is kept by hand, apart from the chain of comparisons in ParseCommandLine, so a new
// flag has to be added in both places.
const char* UsageText() {
    return "usage: rollway [flags]\n"
           "  (no flags)          play in a window\n"
           "  --headless          no window and no rendering\n"
           "  --offscreen         render without a window or display\n"
           "  --data-dir DIR      folder for saved progress and preferences\n"
           "  --seed N            seed of the game's random numbers\n"
           "  --fixed-dt S        advance every frame by S seconds (0.0001 to 1)\n"
           "  --frames N          stop after N frames\n"
           "  --seconds S         stop after S seconds of game time\n"
           "  --level N           start at level N (test launch: saved level untouched)\n"
           "  --script FILE       scripted touches and keys (JSON)\n"
           "  --autoplay          a bot plays\n"
           "  --levels K          with --autoplay: end after K levels (1 without a window)\n"
           "  --report FILE|-     write a JSON summary at exit\n"
           "  --screenshot FILE   write a PNG of the frame given by --at-frame\n"
           "  --at-frame N        frame of the screenshot (default 1)\n"
           "  --debug-draw        draw colliders and the navigation mesh\n"
           "  --record FILE       write every input event of the run, to replay it\n"
           "  --replay FILE       play a recording instead of live input (its seed, step\n"
           "                      and level; a fresh --data-dir or a temporary one)\n"
           "  --hash-every N      add the game state's hash every N frames to the report\n"
           "  --help              this text\n";
}

// On false, error holds a message ready to print; on true, error is not touched. A repeated flag
// overwrites its earlier value, so the last one counts.
bool ParseCommandLine(int argc, const char* const* argv, Options& out, std::string& error) {
    out = Options{};
    for (int i = 1; i < argc; ++i) {
        std::string flag = argv[i];
        // Captures i by reference, so taking a value also moves the loop past it: for "--seed 7"
        // at index 1, i becomes 2 here and the loop goes on at 3. On failure it has already set
        // error, and the caller just returns false.
        auto value = [&](std::string& v) {
            if (i + 1 >= argc) {
                error = "rollway: " + flag + " needs a value (see --help)";
                return false;
            }
            // "--data-dir --autoplay" forgot the folder; taking the next flag as it would
            // make a folder called "--autoplay" and drop the flag.
            if (std::string(argv[i + 1]).rfind("--", 0) == 0) {
                error = "rollway: " + flag + " needs a value, got the flag '" + argv[i + 1] + "' (see --help)";
                return false;
            }
            // A value with a single dash gets this far, which lets "--report -" name standard
            // output and leaves "--seed -5" to the range check.
            v = argv[++i];
            return true;
        };
        std::string v;
        if (flag == "--headless") out.headless = true;
        else if (flag == "--offscreen") out.offscreen = true;
        else if (flag == "--autoplay") out.autoplay = true;
        else if (flag == "--debug-draw") out.debugDraw = true;
        else if (flag == "--help" || flag == "-h") out.help = true;
        else if (flag == "--data-dir") {
            if (!value(v)) return false;
            if (v.empty()) { error = "rollway: --data-dir needs a folder name"; return false; }
            out.dataDir = v;
        } else if (flag == "--seed") {
            int64_t n;
            if (!value(v)) return false;
            // The range is tested on the 64-bit number before the cast; 4294967296 would otherwise
            // turn into seed 0. The order of the tests matters too, since n has no value when
            // ToInt64 fails.
            if (!ToInt64(v, n) || n < 0 || n > int64_t{std::numeric_limits<uint32_t>::max()}) {
                error = "rollway: --seed needs a whole number from 0 to 4294967295, got '" + v + "'";
                return false;
            }
            out.seed = static_cast<uint32_t>(n);
        } else if (flag == "--fixed-dt") {
            double d;
            if (!value(v)) return false;
            if (!ToDouble(v, d) || d < kMinFixedDt || d > kMaxFixedDt) {
                error = "rollway: --fixed-dt needs seconds per frame from 0.0001 to 1, got '" + v + "'";
                return false;
            }
            out.fixedDt = static_cast<float>(d);
        } else if (flag == "--frames") {
            int64_t n;
            if (!value(v)) return false;
            if (!ToInt64(v, n) || n < 0) {
                error = "rollway: --frames needs a whole number of frames ≥ 0, got '" + v + "'";
                return false;
            }
            out.frames = n;
        } else if (flag == "--seconds") {
            double d;
            if (!value(v)) return false;
            if (!ToDouble(v, d) || d < 0.0) {
                error = "rollway: --seconds needs a number of seconds ≥ 0, got '" + v + "'";
                return false;
            }
            out.seconds = d;
        } else if (flag == "--level") {
            int64_t n;
            if (!value(v)) return false;
            // The upper bound keeps the cast to int below from changing the number.
            if (!ToInt64(v, n) || n < 1 || n > std::numeric_limits<int>::max()) {
                error = "rollway: --level needs a level number ≥ 1, got '" + v + "'";
                return false;
            }
            out.level = static_cast<int>(n);
        } else if (flag == "--levels") {
            int64_t n;
            if (!value(v)) return false;
            if (!ToInt64(v, n) || n < 1 || n > std::numeric_limits<int>::max()) {
                error = "rollway: --levels needs a number of levels ≥ 1, got '" + v + "'";
                return false;
            }
            out.levels = static_cast<int>(n);
        } else if (flag == "--script") {
            if (!value(v)) return false;
            out.scriptPath = v;
        } else if (flag == "--report") {
            if (!value(v)) return false;
            out.reportPath = v;
        } else if (flag == "--screenshot") {
            if (!value(v)) return false;
            out.screenshotPath = v;
        } else if (flag == "--at-frame") {
            int64_t n;
            if (!value(v)) return false;
            if (!ToInt64(v, n) || n < 1) {
                error = "rollway: --at-frame needs a frame number ≥ 1, got '" + v + "'";
                return false;
            }
            out.screenshotFrame = n;
        } else if (flag == "--record" || flag == "--replay") {
            // The two flags share their checks, and the conditional below yields the chosen member
            // itself, so the assignment writes to that path. An empty name is refused because an
            // empty replayPath means further down that no replay was asked for.
            if (!value(v)) return false;
            if (v.empty()) { error = "rollway: " + flag + " needs a file name"; return false; }
            (flag == "--record" ? out.recordPath : out.replayPath) = v;
        } else if (flag == "--hash-every") {
            int64_t n;
            if (!value(v)) return false;
            if (!ToInt64(v, n) || n < 1) {
                error = "rollway: --hash-every needs a number of frames ≥ 1, got '" + v + "'";
                return false;
            }
            out.hashEvery = n;
        } else {
            // Flags are compared as whole arguments, so "--seed=5" ends up here, as does a bare
            // word that no flag took as its value.
            error = "rollway: unknown flag '" + flag + "' (see --help)";
            return false;
        }
    }
    // From here on the checks need the complete set of options: "--levels 3 --autoplay" is
    // accepted although --autoplay comes second.
    if (out.headless && out.offscreen) {
        error = "rollway: --headless and --offscreen exclude each other (--offscreen renders, --headless does not)";
        return false;
    }
    if (out.headless && !out.screenshotPath.empty()) {
        error = "rollway: --screenshot needs rendering; use --offscreen instead of --headless";
        return false;
    }
    if (out.levels && !out.autoplay) {
        error = "rollway: --levels counts the levels the bot plays; it needs --autoplay";
        return false;
    }
    // The default frame in the usage text is not filled in here, so a set screenshotFrame means
    // that the flag was given.
    if (out.screenshotFrame && out.screenshotPath.empty()) {
        error = "rollway: --at-frame needs --screenshot FILE";
        return false;
    }
    // A replay takes its input, seed, step and level from the recording.
    if (!out.replayPath.empty()) {
        // Names just the first clash in this order: with both --script and --seed given, the
        // message asks to drop --script. Flags outside the chain, such as --frames, --report and
        // --hash-every, can be combined with a replay.
        const char* clash = !out.recordPath.empty() ? "--record"
                            : !out.scriptPath.empty() ? "--script"
                            : out.autoplay           ? "--autoplay"
                            : out.seed               ? "--seed"
                            : out.fixedDt            ? "--fixed-dt"
                            : out.level              ? "--level"
                                                     : nullptr;
        if (clash) {
            error = std::string("rollway: --replay takes its input, seed, frame step and level from the recording; drop ") + clash;
            return false;
        }
    }
    // Also reached with --help, which merely sets out.help and lets parsing go on, so callers have
    // to look at it before they start a run. An invalid flag next to --help still fails.
    return true;
}

}  // namespace rollway::app
