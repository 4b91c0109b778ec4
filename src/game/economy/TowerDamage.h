#pragma once
// What the bought tower-damage grade does: a factor on every damage a tower deals, taken
// once when the tower (or its skill) starts. Grade 0 is always x1.
#include <span>

namespace rollway {

// The ladder's Values by grade, read either as damage levels (factor Value[g] / Value[0])
// or, when Value[0] is 0 or less, as percent bonuses (factor (100 + Value[g]) / 100).
// The grade is clamped to the ladder; no ladder means x1.
float TowerDamageFactor(std::span<const int> ladderValues, int grade);

// The factor of the grade the player owns in this level, from the scene's upgrade
// manager; x1 in a scene without one.
float TowerDamageFactor();

// A designer damage scaled by the factor: at least 1, truncated; 0 or less stays as it is.
int ScaledTowerDamage(int templateDamage, float factor);

}  // namespace rollway
