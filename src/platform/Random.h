#pragma once
// The game's one uniform random source. Seeded, it repeats the same draws on every
// platform (the mapping from raw bits to ranges is our own).
#include <cstdint>

#include "platform/Math.h"

namespace rollway::Random {

void Seed(std::uint32_t seed);
// [minInclusive, maxExclusive); returns minInclusive when max <= min.
int Range(int minInclusive, int maxExclusive);
// [minInclusive, maxInclusive], both ends reachable.
float Range(float minInclusive, float maxInclusive);
// [0, 1], both ends reachable.
float Value();
// Uniform in the disc of radius 1.
Vector2 InsideUnitCircle();
// Uniform on / in the sphere of radius 1.
Vector3 OnUnitSphere();
Vector3 InsideUnitSphere();

}  // namespace rollway::Random
