/*
 * Plays a menu's elements in or out through two routines, one for each direction. Starting one
 * first stops the other, so a cancelled direction never reaches its closing callbacks. Each
 * element gets its own delay, and the routine then waits for the slowest before invoking the
 * callbacks.
 */
#include "game/ui/menus/MenuController.h"

#include <algorithm>

namespace rollway {

void MenuElement::Enable() const {
    if (AppearController* controller = _appearController.Get()) controller->Enable(_appearDelay);
}

void MenuElement::Disable() const {
    if (AppearController* controller = _appearController.Get()) controller->Disable(_disappearDelay);
}

float MenuElement::GetAppearDuration() const {
    const AppearController* controller = _appearController.Get();
    return _appearDelay + (controller ? controller->AppearingDuration() : 0.0f);
}

float MenuElement::GetDisappearDuration() const {
    const AppearController* controller = _appearController.Get();
    return _disappearDelay + (controller ? controller->DisappearingDuration() : 0.0f);
}

void MenuController::Initialize() {
    _enabling.emplace(this, [this] { return EnablingRoutine(); });
    _disabling.emplace(this, [this] { return DisablingRoutine(); });
}

void MenuController::EnableMenu() {
    // Either routine stands for both, since Initialize makes them together; a menu nobody
    // initialized is set up on first use.
    if (!_enabling) Initialize();
    _disabling->Stop();
    _enabling->Start();
}

void MenuController::DisableMenu() {
    if (!_enabling) Initialize();
    _enabling->Stop();
    _disabling->Start();
}

Routine MenuController::EnablingRoutine() {
    co_await WaitRealSeconds(_generalEnableDelay);
    float wait = 0.0f;
    for (const MenuElement& element : _menuElements) {
        element.Enable();
        // Elements run side by side, so the longest one counts, not the sum: 0.2 + 0.3 s and 0.5 +
        // 0.4 s give a wait of 0.9 s.
        wait = std::max(wait, element.GetAppearDuration());
    }
    co_await WaitRealSeconds(wait);
    _enabled.Invoke();
}

Routine MenuController::DisablingRoutine() {
    co_await NextFrame();
    float wait = 0.0f;
    for (const MenuElement& element : _menuElements) {
        element.Disable();
        wait = std::max(wait, element.GetDisappearDuration());
    }
    // With no elements the wait is zero and the callbacks still follow.
    co_await WaitRealSeconds(wait);
    _disabled.Invoke();
}

}  // namespace rollway
