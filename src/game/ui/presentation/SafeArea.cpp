/*
 * Awake turns the screen's safe rectangle into anchor fractions, once, so later changes of screen
 * size leave the anchors alone. A left inset of 100 pixels on a 2000-pixel-wide screen gives a
 * minimum x of 0.05.
 */
#include "game/ui/presentation/SafeArea.h"

#include "platform/Log.h"

namespace rollway {

void SafeArea::Awake() {
    _rectTransform = GetComponent<RectTransform>();
    RectTransform* r = _rectTransform.Get();
    if (!r) {
        Log("SafeArea on " + Object().Path() + " has no RectTransform to fit");
        return;
    }
    const ScreenRect area = Screen::SafeArea();
    const float w = static_cast<float>(Screen::Width());
    const float h = static_cast<float>(Screen::Height());
    // Screen pixels and anchors both run from the top-left corner.
    r->_anchorMin = {SafeFraction(area.x, w), SafeFraction(area.y, h)};
    r->_anchorMax = {SafeFraction(area.x + area.width, w), SafeFraction(area.y + area.height, h)};
}

}  // namespace rollway
