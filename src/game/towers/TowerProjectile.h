#pragma once
// A stone, shell, arrow or ball fired by a tower; taken from a projectile pool per shot.
#include "platform/Scene.h"

namespace rollway {

class TowerProjectile : public Component {
    ROLLWAY_COMPONENT(TowerProjectile)
};

}  // namespace rollway
