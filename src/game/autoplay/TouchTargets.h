#pragma once
// Where a player's finger would go in the level on screen now, for drivers outside the
// game that touch the screen for real (a browser test): the dice-throwing tap, a road
// stroke from the entrance side to the destination side planned as the bot plans its
// first one, and the start-wave button. Reads the scene; touches nothing.
#include <optional>
#include <vector>

#include "platform/Math.h"

namespace rollway::autoplay {

struct TouchTargets {
    std::optional<Vector2> throwTap;     // the hint's hand, else a free point of the tap catcher
    std::vector<Vector2> road;           // screen points, starting at a point where a stroke can begin
    std::optional<Vector2> entrance;     // the first route's two ends
    std::optional<Vector2> destination;
    std::optional<Vector2> startWave;    // only while the button is shown and enabled
};

TouchTargets CurrentTouchTargets();

}  // namespace rollway::autoplay
