#pragma once
// The full-screen catcher of a level's first tap: the tap throws the dice. It switches
// itself off, so it can only fire once.
#include "platform/UI.h"

namespace rollway {

class FirstTapHandler : public Component, public IPointerClickHandler {
    ROLLWAY_COMPONENT(FirstTapHandler)
    void OnPointerClick(const PointerEventData& e) override;
};

}  // namespace rollway
