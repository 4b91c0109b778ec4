#pragma once
// Where the debug overlay draws a collider: the built-in meshes that make up its shape
// and their world matrices. Pure maths over the collider's designer fields, so it needs
// neither the physics backend nor GL.
#include <cstddef>

#include "platform/Math.h"

namespace rollway::render {

enum class DebugMesh { Cube, Sphere, Cylinder };

struct DebugPiece {
    DebugMesh mesh;
    Matrix4 model;   // unit built-in mesh to world
};

// At most this many pieces per collider (a capsule: two caps and a tube).
inline constexpr size_t kMaxDebugPieces = 3;

// objectToWorld: the collider's object transform; position/rotation/scale: the same pose
// taken apart (scale = lossy scale). Each returns the number of pieces written.
size_t BoxPieces(const Matrix4& objectToWorld, Vector3 center, Vector3 size, DebugPiece* out);
size_t SpherePieces(Vector3 worldCenter, Quaternion rotation, Vector3 scale, float radius, DebugPiece* out);
// direction: 0 x, 1 y, 2 z (the capsule's long axis); height includes both caps.
size_t CapsulePieces(Vector3 worldCenter, Quaternion rotation, Vector3 scale, float radius, float height,
                     int direction, DebugPiece* out);

}  // namespace rollway::render
