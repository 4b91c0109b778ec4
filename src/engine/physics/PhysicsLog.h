#pragma once
// Error lines of the physics backend. Bad input is logged and ignored, never fatal.

namespace rollway::physics {

using PhysicsLogSink = void (*)(const char* line);

// Where lines go; null restores the default (standard error).
void SetPhysicsLogSink(PhysicsLogSink sink);

#if defined(__GNUC__)
__attribute__((format(printf, 1, 2)))
#endif
void LogPhysicsError(const char* format, ...);

}  // namespace rollway::physics
