/*
 * Formats backend error lines into a fixed 512-byte buffer, cutting longer ones short, and hands
 * them to the one installed sink or to standard error.
 */
#include "engine/physics/PhysicsLog.h"

#include <cstdarg>
#include <cstdio>

namespace rollway::physics {

namespace {
PhysicsLogSink g_sink = nullptr;
}

void SetPhysicsLogSink(PhysicsLogSink sink) { g_sink = sink; }

void LogPhysicsError(const char* format, ...) {
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (g_sink) g_sink(line);
    else std::fprintf(stderr, "[physics] %s\n", line);
}

}  // namespace rollway::physics
