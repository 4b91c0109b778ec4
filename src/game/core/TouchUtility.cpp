/*
 * Forwards touch queries to the platform; the interface test goes by finger id, not by touch
 * index.
 */
#include "game/core/TouchUtility.h"

#include "platform/UI.h"

namespace rollway::TouchUtility {

int TouchCount() { return Input::TouchCount(); }
Touch GetTouch(int index) { return Input::GetTouch(index); }
bool IsPointerOverUI(const Touch& touch) { return EventSystem::IsPointerOverGameObject(touch.fingerId); }

}  // namespace rollway::TouchUtility
