/*
 * Defines the GL function pointers, null at first, and fills them through SDL, which needs a
 * current GL context.
 */
#include "engine/render/GlApi.h"

#include <SDL2/SDL.h>

namespace rollway::render {

#define ROLLWAY_GL_DEFINE(type, name) type name = nullptr;
ROLLWAY_GL_FUNCTIONS(ROLLWAY_GL_DEFINE)
#undef ROLLWAY_GL_DEFINE

bool LoadGlFunctions(std::string* missing) {
    bool ok = true;
// A missing function does not stop the loading: the rest are still fetched, and only the first
// name is reported.
#define ROLLWAY_GL_LOAD(type, name)                                                   \
    name = reinterpret_cast<type>(SDL_GL_GetProcAddress(#name));                      \
    if (name == nullptr && ok) {                                                      \
        ok = false;                                                                   \
        if (missing) *missing = #name;                                                \
    }
    ROLLWAY_GL_FUNCTIONS(ROLLWAY_GL_LOAD)
#undef ROLLWAY_GL_LOAD
    return ok;
}

}  // namespace rollway::render
