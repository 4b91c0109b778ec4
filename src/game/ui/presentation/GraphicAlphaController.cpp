/*
 * Fades a group of graphics between their recorded alphas and a reduced minimum. It supplies the
 * steps the base class's Play calls: CaptureStart stores the current alphas in _from,
 * ApplyProgress moves on from them and ApplyTarget sets the end values.
 */
#include "game/ui/presentation/GraphicAlphaController.h"

#include <algorithm>
#include <cmath>

namespace rollway {

// The shorter length keeps indices valid if the graphics list changes after Initialize; before it
// the count is 0.
size_t GraphicAlphaController::Count() const { return std::min(_graphics.size(), _defaultAlphas.size()); }

void GraphicAlphaController::Initialize() {
    AppearController::Initialize();
    const size_t n = _graphics.size();
    _defaultAlphas.assign(n, 0.0f);
    _minimumAlphas.assign(n, 0.0f);
    _from.assign(n, 0.0f);
    for (size_t i = 0; i < n; ++i) {
        if (const Graphic* g = _graphics[i].Get()) _defaultAlphas[i] = g->_color.a;
        // The setting is used as a fraction: alpha 0.8 with 0.25 gives a minimum of 0.2.
        _minimumAlphas[i] = _defaultAlphas[i] * _minimumAlphaInPercents;
    }
    if (!Object().ActiveSelf()) SetDisappearedState();
}

void GraphicAlphaController::SetDisappearedState() {
    for (size_t i = 0; i < Count(); ++i)
        if (Graphic* g = _graphics[i].Get()) g->_color.a = _minimumAlphas[i];
}

void GraphicAlphaController::SetManualAppearStep(float step) {
    // Must come first, as it may run Initialize, which records the alphas used below.
    AppearController::SetManualAppearStep(step);
    const float s = Clamp01(step);
    for (size_t i = 0; i < Count(); ++i)
        if (Graphic* g = _graphics[i].Get()) g->_color.a = _minimumAlphas[i] + (_defaultAlphas[i] - _minimumAlphas[i]) * s;
}

bool GraphicAlphaController::CaptureStart(bool appear, float& factor) {
    const size_t n = Count();
    // Nothing to fade: go straight to the end (and switch off if asked).
    if (n == 0) {
        // A zero factor makes the duration zero, so Play skips its loop.
        factor = 0.0f;
        return true;
    }
    for (size_t i = 0; i < n; ++i)
        if (const Graphic* g = _graphics[i].Get()) _from[i] = g->_color.a;
    // The first graphic stands for all of them.
    if (!_graphics[0]) {
        factor = 1.0f;
        return true;
    }
    const float target = Target(0, appear);
    // Exact comparison works after a finished fade, because ApplyTarget wrote this very value.
    if (_from[0] == target) return false;
    // Going from 0.6 to a recorded alpha of 0.8 gives 0.2 / 0.8, a quarter of the duration.
    factor = DurationFactor(std::fabs(target - _from[0]), _defaultAlphas[0]);
    return true;
}

void GraphicAlphaController::ApplyProgress(bool appear, float progress) {
    for (size_t i = 0; i < Count(); ++i)
        if (Graphic* g = _graphics[i].Get()) g->_color.a = _from[i] + (Target(i, appear) - _from[i]) * progress;
}

void GraphicAlphaController::ApplyTarget(bool appear) {
    for (size_t i = 0; i < Count(); ++i)
        if (Graphic* g = _graphics[i].Get()) g->_color.a = Target(i, appear);
}

}  // namespace rollway
