#pragma once
// A breathing scale that loops for ever in real time (it goes on during a pause).
#include "platform/AnimationCurve.h"
#include "platform/Scene.h"

namespace rollway {

class IdleScaler : public Component {
    ROLLWAY_COMPONENT(IdleScaler)
    template <class V> void Reflect(V& v) {
        v("_cycleDuration", _cycleDuration);
        v("_maxScale", _maxScale);
        v("_curve", _curve);
    }

    void Start() override;
    void Update() override;

    float _cycleDuration = 2.0f;
    Vector3 _maxScale{1.1f, 1.1f, 1.1f};
    AnimationCurve _curve = AnimationCurve::OutAndBack01();
    Vector3 _defaultScale{1, 1, 1};
    float _timer = 0.0f;
};

}  // namespace rollway
