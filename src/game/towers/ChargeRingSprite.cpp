/*
 * Each LateUpdate turns the image's fill fraction into a whole step and swaps the sprite's picture
 * only when that step changes.
 */
#include "game/towers/ChargeRingSprite.h"

#include "game/towers/TowerPictures.h"
#include "platform/Math.h"

namespace rollway {

void ChargeRingSprite::Awake() {
    TowerPictures::EnsureRegistered();
    LateUpdate();
}

void ChargeRingSprite::LateUpdate() {
    const Image* image = _image.Get();
    SpriteRenderer* sprite = _sprite.Get();
    if (!image || !sprite) return;
    const int step = RoundToInt32(Clamp01(image->_fillAmount) * static_cast<float>(TowerPictures::kChargeRingSteps));
    if (step == _shownStep) return;
    // Starts at -1, which no clamped fill can give, so the first pass with both references sets a
    // picture.
    _shownStep = step;
    sprite->_picture = TowerPictures::ChargeRingName(step);
}

}  // namespace rollway
