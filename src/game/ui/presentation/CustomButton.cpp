/*
 * Sinks the button and swaps its picture on press, undoes both on release, and runs the callbacks
 * wired to each event after the visual change. Awake records the normal picture that release
 * restores.
 */
#include "game/ui/presentation/CustomButton.h"

namespace rollway {

void CustomButton::Awake() {
    _buttonImage = GetComponent<Image>();
    if (Image* image = _buttonImage.Get()) _defaultSprite = image->_picture;
    _selfRTransform = GetComponent<RectTransform>();
}

Vector2 CustomButton::PressOffset() const {
    // The transform's frame has y up; canvas units have y down.
    const Vector3 down = GetTransform().LocalRotation() * Vector3::Down();
    // An unrotated button with depth 6 moves by (0, 6), down the canvas.
    return Vector2{down.x, -down.y} * _pressingDepth;
}

void CustomButton::OnPointerDown(const PointerEventData&) {
    if (!IsEnabled) return;
    if (RectTransform* r = _selfRTransform.Get()) r->_anchoredPosition += PressOffset();
    if (!_clickedSprite.empty())
        if (Image* image = _buttonImage.Get()) image->SetPicture(_clickedSprite);
    _pointerDown.Invoke();
}

void CustomButton::OnPointerUp(const PointerEventData&) {
    if (!IsEnabled) return;
    // The offset is worked out anew, so rotation and depth must not change during a press or the
    // button ends up displaced.
    if (RectTransform* r = _selfRTransform.Get()) r->_anchoredPosition -= PressOffset();
    if (!_clickedSprite.empty())
        if (Image* image = _buttonImage.Get()) image->SetPicture(_defaultSprite);
    _pointerUp.Invoke();
}

void CustomButton::OnPointerClick(const PointerEventData&) {
    if (!IsEnabled) return;
    _pointerClick.Invoke();
}

}  // namespace rollway
