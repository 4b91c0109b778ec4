#pragma once
// The developer log. Lines are written exactly as given (colour tags such as
// <color=yellow> stay in the text), one per line, to standard error.
// Call from the main thread.
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rollway {

void Log(std::string_view line);
// Engine faults: the same stream, prefixed with "Error: ".
void LogError(std::string_view line);

// A sink receives every line instead of standard error. An empty sink restores
// standard error. Returns the sink that was in place.
using LogSink = std::function<void(std::string_view line)>;
LogSink SetLogSink(LogSink sink);
// The sink standard error gets: each line and its newline in one write, then a flush, so
// lines from different sources do not interleave. Any other stream can take the same.
LogSink StreamLogSink(std::FILE* stream);

// Collects the log lines written during its lifetime (tests).
class ScopedLogCapture {
public:
    ScopedLogCapture();
    ~ScopedLogCapture();
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;

    const std::vector<std::string>& Lines() const { return lines_; }
    // True when some line contains the fragment.
    bool Contains(std::string_view fragment) const;
    // Everything captured, one line per '\n'.
    std::string Joined() const;

private:
    LogSink previous_;
    std::vector<std::string> lines_;
};

}  // namespace rollway
