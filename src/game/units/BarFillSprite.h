#pragma once
// Draws a bar's fill in the world: a sprite that stretches from the bar's left end to the
// fraction its image is filled, so a unit's hit-point bar shows above it.
#include "platform/Ref.h"
#include "platform/Rendering.h"
#include "platform/Scene.h"
#include "platform/UI.h"

namespace rollway {

class BarFillSprite : public Component {
    ROLLWAY_COMPONENT(BarFillSprite)
    template <class V> void Reflect(V& v) {
        v("_image", _image);
        v("_sprite", _sprite);
        v("_width", _width);
    }

    void LateUpdate() override;

    Ref<Image> _image;
    Ref<SpriteRenderer> _sprite;
    float _width = 1.0f;  // of the full bar, in the bar's own units
};

}  // namespace rollway
