#pragma once
// Touch reading for the game: the touches of this frame and whether one lies over the
// interface (so a tap on a button does not also carve the road or hit a unit).
#include "platform/Input.h"

namespace rollway::TouchUtility {

int TouchCount();
Touch GetTouch(int index);
bool IsPointerOverUI(const Touch& touch);

}  // namespace rollway::TouchUtility
