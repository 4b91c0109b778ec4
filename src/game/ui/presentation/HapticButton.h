#pragma once
// The haptics on/off switch of the menus. Its state is kept in the preferences, and it
// switches the haptics library as a whole, so every pattern the game plays goes quiet.
// Switching tilts the icon out and back (in real time) and swaps the picture halfway.
#include <optional>
#include <string>

#include "game/core/CustomCoroutine.h"
#include "platform/AnimationCurve.h"
#include "platform/UI.h"

namespace rollway {

class HapticButton : public Component {
    ROLLWAY_COMPONENT(HapticButton)
    template <class V> void Reflect(V& v) {
        v("_buttonImage", _buttonImage);
        v("_activatedSprite", _activatedSprite);
        v("_deactivatedSprite", _deactivatedSprite);
        v("_rotatingDuration", _rotatingDuration);
        v("_rotatingAngle", _rotatingAngle);
        v("_rotatingCurve", _rotatingCurve);
    }

    static constexpr const char* PREFS_KEY_NAME = "HapticActivity";  // 1 on, 0 off

    // Bound to the button's click.
    void SwitchHapticActivity();
    bool IsActive() const { return _isActive; }

    void Start() override;

    Ref<Image> _buttonImage;
    std::string _activatedSprite;
    std::string _deactivatedSprite;
    float _rotatingDuration = 0.3f;
    float _rotatingAngle = 30.0f;  // degrees
    AnimationCurve _rotatingCurve = AnimationCurve::OutAndBack01();

private:
    Routine Rotating(std::string icon);
    CustomCoroutine<std::string>& RotatingRoutine();
    void ShowIcon(const std::string& icon);
    void SetTilt(float degrees);

    bool _isActive = true;
    std::optional<CustomCoroutine<std::string>> _rotating;
};

}  // namespace rollway
