#include "game/terrain/TouchLineOverlapCheck.h"

#include <cmath>

namespace rollway {

namespace {
constexpr float kRadToDeg = 57.29578f;
}

TouchLineOverlapCheck::TouchLineOverlapCheck(Vector3 begin, Vector3 end) {
    const Vector3 d = end - begin;
    const float len = d.Magnitude();
    // Coincident ends have no direction: keep a = b = c = 0 and angle 0, as for ends that
    // only differ in height, so the outline is a circle and every block in the box passes.
    const float nx = len > 0.0f ? d.x / len : 0.0f;
    const float nz = len > 0.0f ? d.z / len : 0.0f;
    a = -nz;
    b = nx;
    c = -(b * begin.z + a * begin.x);
    angle = PortableAtan2(nz, nx) * kRadToDeg;
    const float slope = d.x / d.z;
    const float t = slope < 0.0f ? angle : -angle;
    dividend = std::fabs(CosDeg(t + 45.0f) * (5.0f / 7.0f));
}

float TouchLineOverlapCheck::GetDistance(Vector3 p) const {
    return std::fabs(c + b * p.z + a * p.x);
}

}  // namespace rollway
