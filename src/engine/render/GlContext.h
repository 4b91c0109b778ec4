#pragma once
// A window (or an offscreen surface) with a GL context current on it. GLES 3.0 where
// the platform offers it, otherwise desktop GL 3.3 core; the renderer uses only the
// ES 3.0 subset either way.
#include <memory>
#include <string>

struct SDL_Window;

namespace rollway::render {

enum class GraphicsApi { Auto, Es3, Core33 };

struct GlContextOptions {
    int width = 540;    // logical size; portrait 9:16 by default
    int height = 960;
    bool offscreen = false;   // SDL's offscreen driver (EGL pbuffer): no display needed
    bool resizable = true;
    GraphicsApi api = GraphicsApi::Auto;
    std::string title = "Rollway";
};

class GlContext {
public:
    // Null on failure, with the reason in *error (no display, no GL driver, ...).
    static std::unique_ptr<GlContext> Create(const GlContextOptions& options, std::string* error);
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    bool IsEs() const { return es_; }
    bool IsOffscreen() const { return offscreen_; }
    // Size in pixels of what GL draws into (larger than the logical size on high-DPI screens).
    void DrawableSize(int* width, int* height) const;
    void MakeCurrent();
    void SwapBuffers();
    SDL_Window* Window() const { return window_; }
    // "OpenGL ES 3.2 Mesa ... / llvmpipe ..." for logs.
    const std::string& Description() const { return description_; }

private:
    GlContext() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool es_ = false;
    bool offscreen_ = false;
    std::string description_;
};

}  // namespace rollway::render
