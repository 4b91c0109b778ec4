#pragma once
// Outlines of collider shapes for the debug overlay, as line segments in the world, and
// the thin box that draws one segment. Pure maths over the colliders' designer fields, so
// it needs neither the physics backend nor GL. Outlines rather than filled shapes: a
// trigger as big as the board must not hide the board.
#include <cstddef>
#include <vector>

#include "platform/Math.h"
#include "platform/MeshData.h"

namespace rollway::render {

struct Segment {
    Vector3 a, b;
};

// objectToWorld: the collider's object transform; worldCenter/rotation/scale: the same
// pose taken apart (scale = lossy scale), with the collider's centre already applied.
void AppendBoxOutline(const Matrix4& objectToWorld, Vector3 center, Vector3 size, std::vector<Segment>& out);
// Three great circles; the sphere stays round at the largest scale, as physics keeps it.
void AppendSphereOutline(Vector3 worldCenter, Quaternion rotation, Vector3 scale, float radius,
                         std::vector<Segment>& out);
// direction: 0 x, 1 y, 2 z (the long axis); height includes both caps.
void AppendCapsuleOutline(Vector3 worldCenter, Quaternion rotation, Vector3 scale, float radius, float height,
                          int direction, std::vector<Segment>& out);
// Every triangle's edges, up to maxSegments in all (out's size counts).
void AppendMeshOutline(const Matrix4& objectToWorld, const MeshData& mesh, size_t maxSegments,
                       std::vector<Segment>& out);

// The unit cube (centred, side 1) stretched along the segment, `thickness` across.
Matrix4 SegmentModel(const Segment& segment, float thickness);

}  // namespace rollway::render
