#pragma once
// Where the bot's finger goes on the screen: world points through the main camera, the
// interface's buttons at their rectangles' centres, and whether a point is free of the
// interface (a tap meant for the world must not land on a button).
#include "platform/Math.h"

namespace rollway {
class CustomButton;
class Graphic;
class Tower;
class Unit;
}  // namespace rollway

namespace rollway::autoplay {

// The screen point of a world point; false when it is behind the camera or off screen.
bool ScreenPointOf(Vector3 world, Vector2& screen);
// No interface element catches pointers at the point, and it lies on the screen.
bool FreeOfInterface(Vector2 screen);
// A touch that begins here carves: no interface element and no tower's tap target (which
// would open the tower selector instead) lies under it.
bool StrokeCanStartAt(Vector2 screen, int towerClickMask);
// The centre of a button that is shown, enabled and not covered by another element.
bool ButtonTapPoint(const CustomButton& button, Vector2& screen);
// Where a tap hits the tower's tap target with nothing of the interface in the way.
bool TowerTapPoint(const Tower& tower, int towerClickMask, Vector2& screen);
// Where a tap lands on the unit's body (the first body the tap ray meets on unitsMask is
// this unit's) with nothing of the interface in the way.
bool UnitTapPoint(const Unit& unit, int unitsMask, Vector2& screen);
// A point on the first-tap catcher that the catcher itself receives.
bool FirstTapPoint(Vector2& screen);

}  // namespace rollway::autoplay
