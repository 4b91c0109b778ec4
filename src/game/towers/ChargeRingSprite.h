#pragma once
// Shows a radially filled image in the world: the ring above a tower is an image with a
// fill fraction, drawn by a sprite whose picture is the ring filled to the nearest step.
#include "platform/Ref.h"
#include "platform/Rendering.h"
#include "platform/Scene.h"
#include "platform/UI.h"

namespace rollway {

class ChargeRingSprite : public Component {
    ROLLWAY_COMPONENT(ChargeRingSprite)
    template <class V> void Reflect(V& v) {
        v("_image", _image);
        v("_sprite", _sprite);
    }

    void Awake() override;
    void LateUpdate() override;

    Ref<Image> _image;
    Ref<SpriteRenderer> _sprite;

private:
    int _shownStep = -1;
};

}  // namespace rollway
