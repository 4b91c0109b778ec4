#pragma once
// Fits its interface rectangle's anchors to the screen's safe area (outside notches and
// rounded corners), once, when it is created.
#include "platform/UI.h"

namespace rollway {

class SafeArea : public Component {
    ROLLWAY_COMPONENT(SafeArea)
    void Awake() override;
    Ref<RectTransform> _rectTransform;
};

}  // namespace rollway
