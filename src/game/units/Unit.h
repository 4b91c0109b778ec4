#pragma once
// An enemy unit walking the road to the player's base; spawned from the units pools.
#include "platform/Scene.h"

namespace rollway {

enum class UnitType { Small = 0, Medium = 1, Big = 2 };

// What a unit carries and drops when it dies.
enum class WeaponType { Sword = 0, Shield = 1, Axe = 2, Hammer = 3 };

class Unit : public Component {
    ROLLWAY_COMPONENT(Unit)
};

}  // namespace rollway
