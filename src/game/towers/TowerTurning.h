#pragma once
// How the turning towers (cannon, flamethrower) aim: a base that turns about the vertical
// towards the target, and a barrel on it that tilts towards a point.
#include "platform/Scene.h"

namespace rollway {

// Moves the base's forward towards the horizontal direction from `from` to `target` by
// the fraction clamp(step, 0, 1); returns the angle left between them in degrees (0
// without a base, which counts as aligned).
float TurnAxisTowards(SceneObject* axis, const Vector3& from, const Vector3& target, float step);

// Blends the barrel's local rotation towards a pure tilt (x angle only) that points it
// at the world point, by the fraction clamp(step, 0, 1).
void PitchBarrelTowards(SceneObject* barrel, const Vector3& point, float step);

}  // namespace rollway
