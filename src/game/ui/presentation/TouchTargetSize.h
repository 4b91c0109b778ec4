#pragma once
// Keeps a button big enough for a thumb: when its object is shown, its rectangle grows to
// at least _minimumDp density-independent pixels a side on the screen in use (a dp is a
// 160th of an inch). The designed size stays when it is bigger already.
#include "platform/UI.h"

namespace rollway {

// Canvas units that make `dp` density-independent pixels on a screen of `dpi` dots per
// inch, drawn at `pixelsPerUnit` (the canvas scale factor). A device that reports no DPI
// (0) is taken as a typical phone, 1080 pixels at 420 dpi across its narrow side, so
// the rule scales with the window: `shortSide` is the screen's narrow side in pixels.
float CanvasUnitsForDp(float dp, float dpi, float pixelsPerUnit, float shortSide);

class TouchTargetSize : public Component {
    ROLLWAY_COMPONENT(TouchTargetSize)
    template <class V> void Reflect(V& v) { v("_minimumDp", _minimumDp); }

    void OnEnable() override;

    float _minimumDp = 48.0f;
};

}  // namespace rollway
