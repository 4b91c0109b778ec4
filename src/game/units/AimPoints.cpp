/*
 * Looks up the transform for an aim type, starting from the hips so that types without a branch
 * end there.
 */
#include "game/units/AimPoints.h"

namespace rollway {

Transform& AimPoints::GetAimPoint(AimPointTypes type) const {
    const Ref<SceneObject>* point = &Hips;
    if (type == AimPointTypes::Head) point = &Head;
    else if (type == AimPointTypes::Foots) point = &Foots;
    if (SceneObject* o = point->Get()) return o->GetTransform();
    return GetTransform();
}

}  // namespace rollway
