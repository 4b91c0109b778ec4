#pragma once
// The game's press-able button: sinks while pressed, can show another picture then, and
// runs the reactions wired to press, release and click. While disabled it ignores all
// pointer input (a button disabled while held stays down until pressed and released
// again after it is enabled).
#include <string>

#include "game/core/CallbackList.h"
#include "platform/UI.h"

namespace rollway {

class CustomButton : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
    ROLLWAY_COMPONENT(CustomButton)
    template <class V> void Reflect(V& v) {
        v("IsEnabled", IsEnabled);
        v("_clickedSprite", _clickedSprite);
        v("_pressingDepth", _pressingDepth);
        v("_pointerClick", _pointerClick);
        v("_pointerDown", _pointerDown);
        v("_pointerUp", _pointerUp);
    }

    void Awake() override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnPointerClick(const PointerEventData& e) override;

    bool IsEnabled = true;
    std::string _clickedSprite;  // empty: the picture does not change when pressed
    float _pressingDepth = 6.0f;  // canvas units
    CallbackList _pointerClick;
    CallbackList _pointerDown;
    CallbackList _pointerUp;

    Ref<Image> _buttonImage;
    std::string _defaultSprite;
    Ref<RectTransform> _selfRTransform;

private:
    // _pressingDepth down the button's own vertical axis, in its parent's canvas units.
    Vector2 PressOffset() const;
};

}  // namespace rollway
