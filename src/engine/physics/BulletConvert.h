#pragma once
// Game vectors and rotations to Bullet's and back. Values pass straight through: Bullet
// does not care about handedness as long as every pose goes the same way.
#include <btBulletDynamicsCommon.h>

#include "platform/Math.h"

namespace rollway::physics {

inline btVector3 ToBt(Vector3 v) { return btVector3(v.x, v.y, v.z); }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quaternion q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

inline bool IsFinite(float v) { return std::isfinite(v); }
inline bool IsFinite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline bool IsFinite(Quaternion q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

}  // namespace rollway::physics
