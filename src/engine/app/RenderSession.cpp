/*
 * Builds the graphics stack from the bottom up (context, renderer, scene) and tears it down in
 * reverse, since each layer is made from the one below. In each frame GameRun has PumpInput run as
 * the input step and Render as the render step. The screenshot flags set while rendering are read
 * at the end of the run through ScreenshotOwed.
 */
#include "engine/app/RenderSession.h"

#include <cstdio>

#include "engine/scene/World.h"
#include "platform/Application.h"
#include "platform/Log.h"

namespace rollway::app {
namespace {

// Portrait 9:16. Offscreen frames have the size headless runs report, so scripts and
// screenshots agree across modes.
constexpr int kWindowWidth = 540, kWindowHeight = 960;
constexpr int kOffscreenWidth = 1080, kOffscreenHeight = 1920;

}  // namespace

std::unique_ptr<RenderSession> RenderSession::Create(const Options& options, std::string* error) {
    // The constructor is private, so std::make_unique cannot reach it.
    std::unique_ptr<RenderSession> s(new RenderSession());
    input::SdlInput::ConfigureHints();
    render::GlContextOptions gl;
    gl.offscreen = options.offscreen;
    gl.width = options.offscreen ? kOffscreenWidth : kWindowWidth;
    gl.height = options.offscreen ? kOffscreenHeight : kWindowHeight;
    gl.resizable = !options.offscreen;
    s->context_ = render::GlContext::Create(gl, error);
    // An early return destroys the half-built session; its destructor copes, as resetting an empty
    // pointer does nothing.
    if (!s->context_) return nullptr;
    s->renderer_ = render::Renderer::Create(*s->context_, {}, error);
    if (!s->renderer_) return nullptr;
    s->scene_ = std::make_unique<render::SceneRenderer>(*s->renderer_);
    s->debugDraw_ = options.debugDraw;
    s->scene_->SetDebugDraw(options.debugDraw);
    s->screenshotPath_ = options.screenshotPath;
    s->screenshotFrame_ = options.screenshotFrame.value_or(1);
    return s;
}

RenderSession::~RenderSession() {
    // GL objects go while their context is still alive.
    scene_.reset();
    renderer_.reset();
    context_.reset();
}

void RenderSession::SyncScreenSize(input::InputState& input) {
    int w = 0, h = 0;
    context_->DrawableSize(&w, &h);
    // A zero width or height is ignored, so the game keeps the last usable size.
    if (w > 0 && h > 0) input.SetScreenSize(w, h);
}

void RenderSession::PumpInput(input::InputState& input) {
    SyncScreenSize(input);
    input::WindowSignals signals;
    sdlInput_.Pump(context_->Window(), input, signals);
    if (signals.quit) Application::Quit();
    if (signals.resumed) Application::Resumed().Fire();
}

void RenderSession::Render(World& world) {
    // Comes before the scene is drawn so that a mesh rebuilt this frame shows in this frame.
    if (debugDraw_) navigationOverlay_.Update(*scene_);
    scene_->Render(world);
    // Read back before the swap: afterwards the back buffer's contents are undefined.
    if (!screenshotPath_.empty() && !screenshotWritten_ && !screenshotFailed_ &&
        world.TimeConst().frameCount == screenshotFrame_) {
        if (renderer_->SaveScreenshot(screenshotPath_)) {
            screenshotWritten_ = true;
            Log("Screenshot of frame " + std::to_string(screenshotFrame_) + " written to " + screenshotPath_);
        } else {
            // Stops another try, while ScreenshotOwed stays true, which makes GameRun::Finish log
            // the miss and return 1.
            screenshotFailed_ = true;
        }
    }
    renderer_->Present();
}

}  // namespace rollway::app
