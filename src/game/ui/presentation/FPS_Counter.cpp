#include "game/ui/presentation/FPS_Counter.h"

#include <cstdio>

#include "platform/Time.h"

namespace rollway {

void FPS_Counter::Start() {
    // 0 lets the platform keep its own pace.
    Time::SetTargetFrameRate(_useFrameLimit ? _frameLimit : 0);
    const Text* label = _frameRateText.Get();
    if (!label || !label->Object().ActiveSelf()) SetEnabled(false);
}

void FPS_Counter::Update() {
    const double now = Time::RealTimeSinceStart();
    if (!(now > static_cast<double>(_timer))) return;
    Text* label = _frameRateText.Get();
    const float frame = Time::UnscaledDeltaTime();
    // A frame that took no time has no rate: try again next frame.
    if (!label || frame <= 0.0f) return;
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", static_cast<int>(TruncToInt32(1.0f / frame)));
    label->_text.assign(digits);
    _timer = static_cast<float>(now + static_cast<double>(_refreshRate));
}

}  // namespace rollway
