#pragma once
// What the first-time hints show the bot: where the tapping hand touches before the
// throw, and which tower a pointer (switch or skill hint) points at.
#include "platform/Math.h"

namespace rollway {
class Tower;
class TowerClickTutorial;
class TutorialsManager;
}  // namespace rollway

namespace rollway::autoplay {

// The point the first-throw hand is tapping, when it shows and the first-tap catcher
// receives a tap there.
bool FirstTapHandPoint(const TutorialsManager& tutorials, Vector2& screen);
// Whether the level has a first-throw hand that has not shown itself yet.
bool FirstTapHandStillToCome(const TutorialsManager& tutorials);
// The tower nearest on the screen to a pointer of the hint that is showing, or null.
Tower* TowerAtHintPointer(const TowerClickTutorial* hint);

}  // namespace rollway::autoplay
