#pragma once
// A spinner: turns its object about its own z axis by a fixed step every frame (so it
// turns faster at a higher frame rate, and also during a pause).
#include "platform/Scene.h"

namespace rollway {

class UIRotator : public Component {
    ROLLWAY_COMPONENT(UIRotator)
    template <class V> void Reflect(V& v) { v("_rotationSpeed", _rotationSpeed); }

    void Update() override { GetTransform().Rotate({0.0f, 0.0f, -_rotationSpeed}); }

    float _rotationSpeed = 1.0f;  // degrees per frame
};

}  // namespace rollway
