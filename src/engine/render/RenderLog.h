#pragma once
// Error and warning lines of the renderer (SDL's log, render category).

namespace rollway::render {

#if defined(__GNUC__)
#define ROLLWAY_PRINTF_LIKE __attribute__((format(printf, 1, 2)))
#else
#define ROLLWAY_PRINTF_LIKE
#endif

void LogRenderError(const char* format, ...) ROLLWAY_PRINTF_LIKE;
void LogRenderInfo(const char* format, ...) ROLLWAY_PRINTF_LIKE;

}  // namespace rollway::render
