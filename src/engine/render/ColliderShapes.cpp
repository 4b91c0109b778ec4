#include "engine/render/ColliderShapes.h"

#include <algorithm>
#include <cmath>

namespace rollway::render {
namespace {

float MaxAbs(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }

}  // namespace

size_t BoxPieces(const Matrix4& objectToWorld, Vector3 center, Vector3 size, DebugPiece* out) {
    out[0] = {DebugMesh::Cube, objectToWorld * Matrix4::TRS(center, Quaternion::Identity(), size)};
    return 1;
}

size_t SpherePieces(Vector3 worldCenter, Quaternion rotation, Vector3 scale, float radius, DebugPiece* out) {
    // The physics sphere stays round: it takes the largest scale.
    float r = std::fabs(radius) * std::max(MaxAbs(scale.x, scale.y), std::fabs(scale.z));
    out[0] = {DebugMesh::Sphere, Matrix4::TRS(worldCenter, rotation, Vector3::One() * (2.0f * r))};
    return 1;
}

size_t CapsulePieces(Vector3 worldCenter, Quaternion rotation, Vector3 scale, float radius, float height,
                     int direction, DebugPiece* out) {
    // The built-in meshes stand along y; turn y onto the capsule's axis.
    Quaternion toAxis = Quaternion::Identity();
    float axisScale = scale.y, sideScale = MaxAbs(scale.x, scale.z);
    if (direction == 0) {
        toAxis = Quaternion::AngleAxis(-90.0f, Vector3::Forward());
        axisScale = scale.x;
        sideScale = MaxAbs(scale.y, scale.z);
    } else if (direction == 2) {
        toAxis = Quaternion::AngleAxis(90.0f, Vector3::Right());
        axisScale = scale.z;
        sideScale = MaxAbs(scale.x, scale.y);
    }
    float r = std::fabs(radius) * sideScale;
    float half = std::max(std::fabs(height * axisScale) * 0.5f, r);
    float tube = half - r;   // from the centre to each cap's centre
    Quaternion q = rotation * toAxis;
    Vector3 axis = q * Vector3::Up();
    size_t n = 0;
    out[n++] = {DebugMesh::Sphere, Matrix4::TRS(worldCenter + axis * tube, q, Vector3::One() * (2.0f * r))};
    if (tube > 1e-4f) {
        out[n++] = {DebugMesh::Sphere, Matrix4::TRS(worldCenter - axis * tube, q, Vector3::One() * (2.0f * r))};
        // The built-in cylinder is 1 across and 2 tall.
        out[n++] = {DebugMesh::Cylinder, Matrix4::TRS(worldCenter, q, {2.0f * r, tube, 2.0f * r})};
    }
    return n;
}

}  // namespace rollway::render
