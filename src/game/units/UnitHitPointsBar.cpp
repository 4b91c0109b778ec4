/*
 * Shows a unit's hit points as two stacked fills. SetValue moves the main fill at once and starts
 * two routines: one draws the substrate down to the main fill, the other hides the bar after a
 * delay. Restore stops both and refills the bar for the next use.
 */
#include "game/units/UnitHitPointsBar.h"

#include "platform/Time.h"

namespace rollway {

namespace {
float Fill(const Ref<Image>& image) { return image ? image->_fillAmount : 1.0f; }
void SetFill(const Ref<Image>& image, float value) {
    if (Image* i = image.Get()) i->_fillAmount = value;
}
}  // namespace

void UnitHitPointsBar::Prepare() {
    // Both routines are created together, so checking one covers both and repeated calls cost
    // nothing.
    if (_substrateMoving) return;
    _substrateMoving.emplace(this, [this] { return SubstrateMoving(); });
    _disablingBar.emplace(this, [this] { return DisablingBar(); });
    if (UIElement* uie = _uie.Get()) uie->Initialize();
}

void UnitHitPointsBar::SetValue(float value) {
    Prepare();
    SceneObject& self = Object();
    if (!self.ActiveSelf()) {
        if (UIElement* uie = _uie.Get()) uie->Appear(0.0f);
        // Without an appear animation on this object the bar still has to show.
        if (!self.ActiveSelf()) self.SetActive(true);
    }
    _initialized = true;
    // Must come before the routine starts, because SubstrateMoving reads its target from the main
    // fill.
    SetFill(_mainBar, value);
    _substrateMoving->Start();
    _disablingBar->Start();
}

void UnitHitPointsBar::Restore() {
    // Before the first SetValue the routines may not exist yet, so stopping them here would
    // dereference an empty optional.
    if (!_initialized) return;
    SetFill(_mainBar, 1.0f);
    SetFill(_substrateBar, 1.0f);
    _substrateMoving->Stop();
    _disablingBar->Stop();
    Object().SetActive(false);
}

Routine UnitHitPointsBar::SubstrateMoving() {
    const float start = Fill(_substrateBar);
    const float target = Fill(_mainBar);
    // Time grows with the gap: at 0.025 per percent, falling from 1.0 to 0.6 is 40 percent and
    // takes one second.
    const float duration = _substrateDurationPerPercent * ((start - target) / 0.01f);
    float elapsed = 0.0f;
    co_await NextFrame();
    while (true) {
        elapsed += Time::DeltaTime();
        const float t = Progress(elapsed, duration);
        SetFill(_substrateBar, start + (target - start) * _substrateCurve.Evaluate(t));
        if (t >= 1.0f) {
            SetFill(_substrateBar, target);
            co_return;
        }
        co_await NextFrame();
    }
}

Routine UnitHitPointsBar::DisablingBar() {
    co_await WaitSeconds(_disableBarDelay);
    if (UIElement* uie = _uie.Get()) uie->Disable(0.0f);
    else Object().SetActive(false);
}

}  // namespace rollway
