#pragma once
// Everything the program needs to show the game: the window (or the offscreen surface),
// the renderer drawing the world, SDL's touches and keys, and the --screenshot capture.
// Headless runs make none of it.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/app/CommandLine.h"
#include "engine/app/NavigationOverlay.h"
#include "engine/input/InputState.h"
#include "engine/input/SdlInput.h"
#include "engine/render/GlContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneRenderer.h"

namespace rollway {
class World;
}

namespace rollway::app {

class RenderSession {
public:
    // Opens a portrait window, or an offscreen surface of the headless screen size.
    // Null with the reason in *error when there is no display or GL.
    static std::unique_ptr<RenderSession> Create(const Options& options, std::string* error);
    ~RenderSession();

    // The frame's input step: the screen size the game sees follows the drawable, SDL's
    // events become touches and keys, closing and resuming reach the game.
    void PumpInput(input::InputState& input);
    void SyncScreenSize(input::InputState& input);
    // The frame's render step: draws the world, writes the screenshot when this is its
    // frame, then shows the frame.
    void Render(World& world);
    // After a scene load: the new level's pictures are uploaded in the loading frame.
    void PrepareLoadedScene() { scene_->PrepareNewPictures(); }

    bool Windowed() const { return !context_->IsOffscreen(); }
    // A screenshot was asked for and has not been written (yet, or because writing failed).
    bool ScreenshotOwed() const { return !screenshotPath_.empty() && !screenshotWritten_; }
    const std::string& ScreenshotPath() const { return screenshotPath_; }
    render::SceneRenderer& Scene() { return *scene_; }

private:
    RenderSession() = default;

    std::unique_ptr<render::GlContext> context_;
    std::unique_ptr<render::Renderer> renderer_;
    std::unique_ptr<render::SceneRenderer> scene_;
    input::SdlInput sdlInput_;
    NavigationOverlay navigationOverlay_;
    bool debugDraw_ = false;
    std::string screenshotPath_;
    int64_t screenshotFrame_ = 1;
    bool screenshotWritten_ = false;
    bool screenshotFailed_ = false;
};

}  // namespace rollway::app
