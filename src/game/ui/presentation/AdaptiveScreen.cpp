#include "game/ui/presentation/AdaptiveScreen.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/Log.h"
#include "platform/Rendering.h"
#include "platform/UI.h"

namespace rollway::Inputs {

namespace {

// Half the height the main camera sees at the board (the world origin), which stands in
// for an orthographic camera's half-height; 0 without a camera.
float ViewHalfHeight() {
    const Camera* camera = Camera::Main();
    if (!camera) return 0.0f;
    const Transform& t = camera->GetTransform();
    float depth = Vector3::Dot(Vector3::Zero() - t.Position(), t.Forward());
    if (depth <= 0.0f) depth = 1.0f;
    return depth * std::tan(camera->_fieldOfView * 0.5f * kDeg2Rad);
}

}  // namespace

void AdaptiveScreen::UpdateScreen() {
    const Vector2 size = CameraSizePortrait();
    _normailize = {SafeFraction(size.x, static_cast<float>(Screen::Width())),
                   SafeFraction(size.y, static_cast<float>(Screen::Height())), 0.0f};
}

Vector2 AdaptiveScreen::CameraSizePortrait() const {
    const int width = Screen::Width();
    const int height = Screen::Height();
    // The first pair whose whole-number quotients come within 5 of each other.
    for (int i = 1; i < 40; ++i)
        for (int j = 1; j < 40; ++j) {
            if (std::abs(height / i - width / j) >= 5) continue;
            Log("Screen has " + std::to_string(i) + ":" + std::to_string(j));
            const float h = ViewHalfHeight();
            return {2.0f * h / static_cast<float>(i) * static_cast<float>(j), 2.0f * h};
        }
    Log("Screen proportions not recognized");
    return {static_cast<float>(width), static_cast<float>(height)};
}

}  // namespace rollway::Inputs
