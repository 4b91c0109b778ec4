#pragma once
// The pictures of the tower displays, made in code: the range circle lying on the ground
// and the skill charge ring in steps of fill. White, tinted by the sprites that show them.
#include <string>

namespace rollway::TowerPictures {

inline constexpr const char* kRangeCircle = "tower_range_circle";
// Fill steps of the charge ring picture (two per display segment at the default step).
inline constexpr int kChargeRingSteps = 40;

// Registers the pictures once per run; later calls do nothing.
void EnsureRegistered();
// The charge ring filled clockwise from the top by step / kChargeRingSteps.
const std::string& ChargeRingName(int step);

}  // namespace rollway::TowerPictures
