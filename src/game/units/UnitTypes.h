#pragma once
// The kinds of enemy units and of the weapons they carry and drop.
#include <cstdint>

namespace rollway {

enum class UnitType : int32_t { Small = 0, Medium = 1, Big = 2 };

enum class WeaponType : int32_t { Sword = 0, Shield = 1, Axe = 2, Hammer = 3 };

}  // namespace rollway
