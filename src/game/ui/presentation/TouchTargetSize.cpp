/*
 * Converts a minimum physical size to canvas units and widens the rectangle to it on every enable.
 * Sizes only ever grow here, so enabling again on the same screen changes nothing more.
 */
#include "game/ui/presentation/TouchTargetSize.h"

#include <algorithm>

namespace rollway {

namespace {
constexpr float kDpPerInch = 160.0f;
constexpr float kTypicalPhoneDpi = 420.0f;
constexpr float kTypicalPhoneShortSide = 1080.0f;
}  // namespace

float CanvasUnitsForDp(float dp, float dpi, float pixelsPerUnit, float shortSide) {
    // A narrow side of 720 pixels gives 280 dpi; with no known side either, 420 is used.
    if (dpi <= 0.0f) dpi = kTypicalPhoneDpi * (shortSide > 0.0f ? shortSide / kTypicalPhoneShortSide : 1.0f);
    // At 420 dpi, 48 dp are 126 pixels, or 63 units at a canvas scale of 2.
    const float pixels = dp * dpi / kDpPerInch;
    return pixelsPerUnit > 0.0f ? pixels / pixelsPerUnit : pixels;
}

void TouchTargetSize::OnEnable() {
    RectTransform* rect = GetComponent<RectTransform>();
    const Canvas* canvas = rect ? rect->GetCanvas() : nullptr;
    if (!canvas) return;
    const float shortSide = static_cast<float>(std::min(Screen::Width(), Screen::Height()));
    const float units = CanvasUnitsForDp(_minimumDp, Screen::Dpi(), canvas->ScaleFactor(), shortSide);
    // Only rectangles with a fixed size (equal anchors) are sized by their size delta.
    if (rect->_anchorMin.x == rect->_anchorMax.x) rect->_sizeDelta.x = std::max(rect->_sizeDelta.x, units);
    // Each axis is judged alone, so a rectangle stretched across may still grow in height.
    if (rect->_anchorMin.y == rect->_anchorMax.y) rect->_sizeDelta.y = std::max(rect->_sizeDelta.y, units);
}

}  // namespace rollway
