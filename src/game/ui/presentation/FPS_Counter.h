#pragma once
// A frame-rate display that refreshes a few times a second, and an optional frame limit.
#include "platform/UI.h"

namespace rollway {

class FPS_Counter : public Component {
    ROLLWAY_COMPONENT(FPS_Counter)
    template <class V> void Reflect(V& v) {
        v("_frameRateText", _frameRateText);
        v("_refreshRate", _refreshRate);
        v("_useFrameLimit", _useFrameLimit);
        v("_frameLimit", _frameLimit);
    }

    void Start() override;
    void Update() override;

    Ref<Text> _frameRateText;
    float _refreshRate = 0.5f;  // seconds between refreshes
    bool _useFrameLimit = false;
    int _frameLimit = 60;
    float _timer = 0.0f;
};

}  // namespace rollway
