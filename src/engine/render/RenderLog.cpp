/*
 * Passes printf-style messages to SDL's render log category at error or info priority, so
 * arguments must match their format as with printf.
 */
#include "engine/render/RenderLog.h"

#include <SDL2/SDL.h>

#include <cstdarg>

namespace rollway::render {

void LogRenderError(const char* format, ...) {
    va_list args;
    va_start(args, format);
    SDL_LogMessageV(SDL_LOG_CATEGORY_RENDER, SDL_LOG_PRIORITY_ERROR, format, args);
    va_end(args);
}

void LogRenderInfo(const char* format, ...) {
    va_list args;
    va_start(args, format);
    SDL_LogMessageV(SDL_LOG_CATEGORY_RENDER, SDL_LOG_PRIORITY_INFO, format, args);
    va_end(args);
}

}  // namespace rollway::render
