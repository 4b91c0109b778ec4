/*
 * Copies the image's fill to the sprite's width every frame: with _width 2 and a fill of 0.25 it
 * is 0.5 wide and centred at -0.75, which keeps its left end at -1.
 */
#include "game/units/BarFillSprite.h"

namespace rollway {

void BarFillSprite::LateUpdate() {
    const Image* image = _image.Get();
    SpriteRenderer* sprite = _sprite.Get();
    if (!image || !sprite) return;
    const float width = _width * Clamp01(image->_fillAmount);
    sprite->_size.x = width;
    Transform& t = sprite->GetTransform();
    Vector3 p = t.LocalPosition();
    p.x = 0.5f * (width - _width);  // the left end stays put
    t.SetLocalPosition(p);
}

}  // namespace rollway
