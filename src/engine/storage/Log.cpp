/*
 * Sends each log line to one process-wide sink, or to stderr while that sink is empty; errors take
 * the same path behind a prefix. Setting a sink hands back the one before, which a scoped capture
 * keeps and restores at its end, so nested captures must end in reverse order.
 */
#include "platform/Log.h"

#include <cstdio>
#include <utility>

namespace rollway {
namespace {

// Built on first use, so code running during static initialisation can already log.
LogSink& Sink() {
    static LogSink sink;
    return sink;
}

void WriteLine(std::FILE* stream, std::string_view line) {
    // One write per line, so lines from different sources do not interleave.
    std::string text(line);
    text += '\n';
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fflush(stream);
}

}  // namespace

void Log(std::string_view line) {
    if (Sink()) {
        Sink()(line);
    } else {
        WriteLine(stderr, line);
    }
}

void LogError(std::string_view line) {
    std::string text = "Error: ";
    text += line;
    Log(text);
}

LogSink SetLogSink(LogSink sink) { return std::exchange(Sink(), std::move(sink)); }

LogSink StreamLogSink(std::FILE* stream) {
    return [stream](std::string_view line) { WriteLine(stream, line); };
}

// The sink holds this object's address, so the capture must stay in place while installed.
ScopedLogCapture::ScopedLogCapture()
    : previous_(SetLogSink([this](std::string_view line) { lines_.emplace_back(line); })) {}

ScopedLogCapture::~ScopedLogCapture() { SetLogSink(std::move(previous_)); }

bool ScopedLogCapture::Contains(std::string_view fragment) const {
    for (const std::string& line : lines_) {
        if (line.find(fragment) != std::string::npos) return true;
    }
    return false;
}

std::string ScopedLogCapture::Joined() const {
    std::string all;
    for (const std::string& line : lines_) {
        all += line;
        all += '\n';
    }
    return all;
}

}  // namespace rollway
