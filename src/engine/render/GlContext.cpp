/*
 * Opens an SDL window with a GL context and wraps both in one owning object. Create starts SDL
 * video, then tries each allowed API in turn: set attributes, open a window, create the context,
 * load the GL entry points. The first candidate to pass these steps is kept, and one that fails is
 * torn down before the next. A successful Create holds one reference on SDL's video subsystem,
 * which the destructor gives back after deleting the context and then the window.
 */
#include "engine/render/GlContext.h"

#include <SDL2/SDL.h>

#include <cstring>

#include "engine/render/GlApi.h"
#include "engine/render/RenderLog.h"

namespace rollway::render {
namespace {

// SDL reads these attributes when the window and the context are created, so they must be set
// before both. The reset clears what an earlier candidate or other code asked for.
void SetContextAttributes(GraphicsApi api) {
    SDL_GL_ResetAttributes();
    bool es = api == GraphicsApi::Es3;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

const char* ApiName(GraphicsApi api) { return api == GraphicsApi::Es3 ? "GLES 3.0" : "GL 3.3 core"; }

}  // namespace

std::unique_ptr<GlContext> GlContext::Create(const GlContextOptions& options, std::string* error) {
    std::string scratch;
    // Lets the code below report errors without testing for null.
    std::string& err = error ? *error : scratch;
    if (options.width <= 0 || options.height <= 0) {
        err = "window size must be positive";
        return nullptr;
    }
    // SDL picks its driver when video first starts, so the hint matters only if video is not up
    // yet. It is reset after the init call so that it does not bind later ones.
    bool videoWasUp = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    if (options.offscreen && !videoWasUp) {
        // Offscreen means offscreen, whatever SDL_VIDEODRIVER says.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    }
    int initResult = SDL_InitSubSystem(SDL_INIT_VIDEO);
    if (options.offscreen && !videoWasUp) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (initResult != 0) {
        err = std::string("SDL video init failed: ") + SDL_GetError();
        return nullptr;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    bool offscreenDriver = driver != nullptr && std::strcmp(driver, "offscreen") == 0;

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable && !options.offscreen) flags |= SDL_WINDOW_RESIZABLE;
    // A display-backed driver asked for offscreen work (video was already up): keep the window hidden.
    if (options.offscreen && !offscreenDriver) flags |= SDL_WINDOW_HIDDEN;

    // Es3 is already first, so choosing it only shortens the list; a value that is neither Es3 nor
    // Core33 tries both, ES first.
    GraphicsApi candidates[2] = {GraphicsApi::Es3, GraphicsApi::Core33};
    int count = 2;
    if (options.api == GraphicsApi::Es3) count = 1;
    if (options.api == GraphicsApi::Core33) { candidates[0] = GraphicsApi::Core33; count = 1; }

    std::string failures;
    for (int i = 0; i < count; ++i) {
        GraphicsApi api = candidates[i];
        SetContextAttributes(api);
        SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                              options.width, options.height, flags);
        if (!window) {
            failures += std::string(ApiName(api)) + ": window: " + SDL_GetError() + "; ";
            continue;
        }
        SDL_GLContext context = SDL_GL_CreateContext(window);
        if (!context) {
            // The SDL error is read before SDL_DestroyWindow, which could replace it.
            failures += std::string(ApiName(api)) + ": context: " + SDL_GetError() + "; ";
            SDL_DestroyWindow(window);
            continue;
        }
        // The entry points, the swap interval and the glGetString calls below all depend on the
        // current context.
        SDL_GL_MakeCurrent(window, context);
        std::string missing;
        if (!LoadGlFunctions(&missing)) {
            failures += std::string(ApiName(api)) + ": missing " + missing + "; ";
            SDL_GL_DeleteContext(context);
            SDL_DestroyWindow(window);
            continue;
        }
        std::unique_ptr<GlContext> result(new GlContext());
        result->window_ = window;
        result->context_ = context;
        result->es_ = api == GraphicsApi::Es3;
        result->offscreen_ = options.offscreen || offscreenDriver;
        // Offscreen frames are read back, not shown: never wait for a vertical blank.
        SDL_GL_SetSwapInterval(result->offscreen_ ? 0 : 1);
        const GLubyte* version = glGetString(GL_VERSION);
        const GLubyte* renderer = glGetString(GL_RENDERER);
        result->description_ = std::string(version ? reinterpret_cast<const char*>(version) : "?") + " / " +
                               (renderer ? reinterpret_cast<const char*>(renderer) : "?");
        LogRenderInfo("GL context: %s (video driver %s)", result->description_.c_str(), driver ? driver : "?");
        return result;
    }
    err = "no GL context could be created: " + failures;
    // No object exists whose destructor could do it, so the reference taken by SDL_InitSubSystem
    // is given back here.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
}

GlContext::~GlContext() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// The size is in pixels, which on a high-DPI display can exceed the window size passed to Create.
// Either pointer may be null.
void GlContext::DrawableSize(int* width, int* height) const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    if (width) *width = w;
    if (height) *height = h;
}

void GlContext::MakeCurrent() { SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)); }

void GlContext::SwapBuffers() { SDL_GL_SwapWindow(window_); }

}  // namespace rollway::render
