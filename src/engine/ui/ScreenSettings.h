#pragma once
// What the device tells the interface about its screen beyond the size (which comes from
// the input state). SDL 2.26 has no safe-area query, so the platform layer of a device,
// or a test, reports the safe area here; until then it is the whole screen.
#include "platform/UI.h"

namespace rollway::ui {

// In screen pixels from the top-left corner, y down.
void SetSafeArea(const ScreenRect& area);
// Back to the whole screen.
void ClearSafeArea();
// 0 means unknown (what Screen::Dpi() reports until a device says otherwise).
void SetScreenDpi(float dpi);

}  // namespace rollway::ui
