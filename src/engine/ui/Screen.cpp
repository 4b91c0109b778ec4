// The screen as the interface sees it: the size from the input state in force, the safe
// area and density as reported by the device.
#include <algorithm>
#include <optional>

#include "engine/input/InputState.h"
#include "engine/ui/ScreenSettings.h"

namespace rollway {

namespace {
struct ScreenReport {
    std::optional<ScreenRect> safeArea;
    float dpi = 0.0f;
};
ScreenReport& Report() {
    static ScreenReport report;
    return report;
}
}  // namespace

namespace ui {
void SetSafeArea(const ScreenRect& area) { Report().safeArea = area; }
void ClearSafeArea() { Report().safeArea.reset(); }
void SetScreenDpi(float dpi) { Report().dpi = dpi > 0.0f ? dpi : 0.0f; }
}  // namespace ui

namespace Screen {

// Without an input state (tools, early start-up) the screen is the portrait reference.
int Width() {
    input::InputState* s = input::InputState::Current();
    return s ? s->Width() : 1080;
}
int Height() {
    input::InputState* s = input::InputState::Current();
    return s ? s->Height() : 1920;
}

ScreenRect SafeArea() {
    const float w = static_cast<float>(Width());
    const float h = static_cast<float>(Height());
    const ScreenRect full{0.0f, 0.0f, w, h};
    if (!Report().safeArea) return full;
    // A reported area never reaches outside the screen (the screen may have turned or
    // shrunk since it was reported).
    const ScreenRect& a = *Report().safeArea;
    const float x0 = std::clamp(a.x, 0.0f, w);
    const float y0 = std::clamp(a.y, 0.0f, h);
    const float x1 = std::clamp(a.x + a.width, x0, w);
    const float y1 = std::clamp(a.y + a.height, y0, h);
    return {x0, y0, x1 - x0, y1 - y0};
}

float Dpi() { return Report().dpi; }

}  // namespace Screen
}  // namespace rollway
