#pragma once
// A billboard: turns its object to face the camera (or away from it), once or after all
// per-frame updates of every frame, with optional limits on each Euler angle.
#include <cstdint>

#include "platform/Rendering.h"

namespace rollway {

enum class RotateFrequencyMode : int32_t { AtStart = 0, EachFrame = 1 };
enum class RotateDirectionMode : int32_t { AtCamera = 0, FromCamera = 1 };

class RotateToCamera : public Component {
    ROLLWAY_COMPONENT(RotateToCamera)
    template <class V> void Reflect(V& v) {
        v("_frequencyMode", _frequencyMode);
        v("_directionMode", _directionMode);
        v("_xClamp", _xClamp);
        v("_yClamp", _yClamp);
        v("_zClamp", _zClamp);
    }

    // An angle in [0, 360) kept within `limit` degrees of 0 either way; 360 leaves it free.
    static float ClampAngle(float angle, int limit);
    void Turn();

    void Awake() override;
    void Start() override;
    void LateUpdate() override { Turn(); }

    RotateFrequencyMode _frequencyMode = RotateFrequencyMode::EachFrame;
    RotateDirectionMode _directionMode = RotateDirectionMode::AtCamera;
    int _xClamp = 360;
    int _yClamp = 360;
    int _zClamp = 360;
    Ref<Camera> _camera;
    float _directionMult = 1.0f;
};

}  // namespace rollway
