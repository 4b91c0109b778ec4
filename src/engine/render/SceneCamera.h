#pragma once
// The Camera component as the renderer's perspective camera, and the view used when a
// scene has no camera of its own.
#include "platform/CameraMath.h"
#include "platform/Rendering.h"

namespace rollway::render {

PerspectiveCamera ToPerspectiveCamera(const Camera& camera);
// Looks down the board from above its near edge, as level cameras do.
PerspectiveCamera FallbackCamera();
// The size the game sees the screen at (headless: 1080 x 1920).
Vector2 GameScreenSize();

}  // namespace rollway::render
