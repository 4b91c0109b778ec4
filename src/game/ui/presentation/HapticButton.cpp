#include "game/ui/presentation/HapticButton.h"

#include "game/ui/presentation/InterfacePictures.h"
#include "platform/Files.h"
#include "platform/Haptics.h"
#include "platform/Prefs.h"
#include "platform/Time.h"

namespace rollway {

CustomCoroutine<std::string>& HapticButton::RotatingRoutine() {
    if (!_rotating) _rotating.emplace(this, [this](std::string icon) { return Rotating(std::move(icon)); });
    return *_rotating;
}

void HapticButton::Start() {
    InterfacePictures::EnsureRegistered();  // its on and off pictures
    RotatingRoutine();
    // Without a stored choice the switch shows on and the library keeps its own state.
    if (!Prefs::HasKey(PREFS_KEY_NAME)) return;
    const int stored = Prefs::GetInt(PREFS_KEY_NAME);
    if (stored == 0) {
        _isActive = false;
        ShowIcon(_deactivatedSprite);
    } else if (stored == 1) {
        _isActive = true;
        ShowIcon(_activatedSprite);
    }
    Haptics::SetEnabled(_isActive);
}

void HapticButton::SwitchHapticActivity() {
    _isActive = !_isActive;
    RotatingRoutine().Start(_isActive ? _activatedSprite : _deactivatedSprite);
    {
        SaveBatch saves;  // the switch must not wait for the disk
        Prefs::SetInt(PREFS_KEY_NAME, _isActive ? 1 : 0);
    }
    Haptics::SetEnabled(_isActive);
    // Played after the switch, so it is felt only when switching on.
    if (auto preset = Haptics::StandardPreset("Selection")) Haptics::PlayPreset(*preset);
}

void HapticButton::ShowIcon(const std::string& icon) {
    if (Image* image = _buttonImage.Get()) image->SetPicture(icon);
}

void HapticButton::SetTilt(float degrees) {
    if (Image* image = _buttonImage.Get()) image->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, degrees});
}

Routine HapticButton::Rotating(std::string icon) {
    float timer = 0.0f;
    bool swapped = false;
    for (;;) {
        const float t = Progress(timer, _rotatingDuration);
        if (t >= 1.0f) break;
        if (!swapped && t >= 0.5f) {
            ShowIcon(icon);
            swapped = true;
        }
        SetTilt(_rotatingAngle * _rotatingCurve.Evaluate(t));
        co_await NextFrame();
        timer += Time::UnscaledDeltaTime();
    }
    if (!swapped) ShowIcon(icon);
    SetTilt(0.0f);
}

}  // namespace rollway
