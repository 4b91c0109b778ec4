#pragma once
// Range tests on vectors, strict: a vector exactly as long as the range is outside it.
#include "platform/Math.h"

namespace rollway::MathTool {

inline bool IsVectorInRange(const Vector3& vector, float range) { return vector.SqrMagnitude() < range * range; }
inline bool IsVectorInRange(const Vector3& pointA, const Vector3& pointB, float range) {
    return (pointA - pointB).SqrMagnitude() < range * range;
}

}  // namespace rollway::MathTool
