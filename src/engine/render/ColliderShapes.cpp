/*
 * Turns box, sphere, capsule and mesh shapes into line segments in world space, and gives a
 * segment the matrix to draw it with. The Append functions add to the caller's list without
 * clearing it, so several shapes can share one list. Boxes and meshes send their points through
 * the full object matrix. Spheres and capsules take centre, rotation and scale apart, because
 * their radius must stay round under uneven scale.
 */
#include "engine/render/ColliderShapes.h"

#include <algorithm>
#include <cmath>

namespace rollway::render {
namespace {

// A full circle advances 15 degrees per segment. The capsule's half circles use half as many
// segments and so keep the same step.
constexpr int kCircleSegments = 24;

// Compares sizes without sign, so a mirrored (negative) scale counts by its magnitude.
float MaxAbs(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }

// An arc of radius r around centre in the plane of the unit vectors u and v, from
// angle `from` to `to` (degrees, measured from u towards v).
void AppendArc(Vector3 centre, Vector3 u, Vector3 v, float r, float from, float to, int segments,
               std::vector<Segment>& out) {
    Vector3 previous = centre + (u * CosDeg(from) + v * SinDeg(from)) * r;
    for (int i = 1; i <= segments; ++i) {
        // Each angle is worked out from i instead of being added up, so rounding does not build up
        // and a full circle closes on its start.
        float a = from + (to - from) * static_cast<float>(i) / static_cast<float>(segments);
        Vector3 next = centre + (u * CosDeg(a) + v * SinDeg(a)) * r;
        out.push_back({previous, next});
        previous = next;
    }
}

}  // namespace

void AppendBoxOutline(const Matrix4& objectToWorld, Vector3 center, Vector3 size, std::vector<Segment>& out) {
    Vector3 corner[8];
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose the side on x, y and z: corner 5 (binary 101) is at +x, -y, +z. The
        // edge loop below starts only from the corner whose bit is clear, which gives each of the
        // 12 edges once.
        Vector3 local{center.x + size.x * ((i & 1) ? 0.5f : -0.5f), center.y + size.y * ((i & 2) ? 0.5f : -0.5f),
                      center.z + size.z * ((i & 4) ? 0.5f : -0.5f)};
        corner[i] = objectToWorld.MultiplyPoint(local);
    }
    // Corners differing in one bit share an edge.
    for (int i = 0; i < 8; ++i)
        for (int bit = 1; bit < 8; bit <<= 1)
            if (!(i & bit)) out.push_back({corner[i], corner[i | bit]});
}

void AppendSphereOutline(Vector3 worldCenter, Quaternion rotation, Vector3 scale, float radius,
                         std::vector<Segment>& out) {
    // The largest scale of the three axes sets the radius: radius 0.5 under scale (1, -3, 2) gives
    // 1.5.
    float r = std::fabs(radius) * std::max(MaxAbs(scale.x, scale.y), std::fabs(scale.z));
    Vector3 x = rotation * Vector3::Right(), y = rotation * Vector3::Up(), z = rotation * Vector3::Forward();
    AppendArc(worldCenter, x, y, r, 0, 360, kCircleSegments, out);
    AppendArc(worldCenter, y, z, r, 0, 360, kCircleSegments, out);
    AppendArc(worldCenter, z, x, r, 0, 360, kCircleSegments, out);
}

// Direction 0 lays the capsule along x, 2 along z, and any other value along y. The height follows
// the scale of the long axis, the radius the larger scale of the two across it.
void AppendCapsuleOutline(Vector3 worldCenter, Quaternion rotation, Vector3 scale, float radius, float height,
                          int direction, std::vector<Segment>& out) {
    // axis: the long one; side1, side2: across it.
    Vector3 axis = Vector3::Up(), side1 = Vector3::Right(), side2 = Vector3::Forward();
    float axisScale = scale.y, sideScale = MaxAbs(scale.x, scale.z);
    if (direction == 0) {
        axis = Vector3::Right(); side1 = Vector3::Up(); side2 = Vector3::Forward();
        axisScale = scale.x; sideScale = MaxAbs(scale.y, scale.z);
    } else if (direction == 2) {
        axis = Vector3::Forward(); side1 = Vector3::Right(); side2 = Vector3::Up();
        axisScale = scale.z; sideScale = MaxAbs(scale.x, scale.y);
    }
    axis = rotation * axis;
    side1 = rotation * side1;
    side2 = rotation * side2;
    float r = std::fabs(radius) * sideScale;
    // The height includes both caps and cannot fall below the diameter. At scale 1, radius 0.5 and
    // height 2 give half 1 and tube 0.5; height 0.8 gives half 0.5 and tube 0, which is a sphere.
    float half = std::max(std::fabs(height * axisScale) * 0.5f, r);
    float tube = half - r;   // from the centre to each cap's centre
    Vector3 top = worldCenter + axis * tube, bottom = worldCenter - axis * tube;
    AppendArc(top, side1, side2, r, 0, 360, kCircleSegments, out);
    AppendArc(bottom, side1, side2, r, 0, 360, kCircleSegments, out);
    // Each cap: two half circles over it; the sides: four lines between the rings.
    for (Vector3 side : {side1, side2}) {
        // Angles from 0 to 180 pass through +axis and bulge outwards at the top; 180 to 360 pass
        // through -axis for the bottom.
        AppendArc(top, side, axis, r, 0, 180, kCircleSegments / 2, out);
        AppendArc(bottom, side, axis, r, 180, 360, kCircleSegments / 2, out);
        // With no tube the two rings coincide and these lines would have zero length.
        if (tube > 0.0f) {
            out.push_back({top + side * r, bottom + side * r});
            out.push_back({top - side * r, bottom - side * r});
        }
    }
}

void AppendMeshOutline(const Matrix4& objectToWorld, const MeshData& mesh, size_t maxSegments,
                       std::vector<Segment>& out) {
    const auto& v = mesh.vertices;
    const auto& t = mesh.triangles;
    // maxSegments limits the whole list, including what it held on entry, and triangles go in
    // whole. With a limit of 10 and 6 segments present, one triangle fits and the next does not.
    // One or two leftover indices at the end are ignored.
    for (size_t i = 0; i + 2 < t.size() && out.size() + 3 <= maxSegments; i += 3) {
        // A triangle with an index past the vertices is skipped, and the rest are still drawn.
        if (t[i] >= v.size() || t[i + 1] >= v.size() || t[i + 2] >= v.size()) continue;
        Vector3 a = objectToWorld.MultiplyPoint(v[t[i]]);
        Vector3 b = objectToWorld.MultiplyPoint(v[t[i + 1]]);
        Vector3 c = objectToWorld.MultiplyPoint(v[t[i + 2]]);
        out.push_back({a, b});
        out.push_back({b, c});
        out.push_back({c, a});
    }
}

// Places the model's origin at the segment's midpoint and its z axis along it, which suits a mesh
// of unit size centred on its origin.
Matrix4 SegmentModel(const Segment& s, float thickness) {
    Vector3 d = s.b - s.a;
    float length = d.Magnitude();
    // A segment of almost no length has no usable direction, so a fixed one avoids dividing by
    // nearly zero.
    Vector3 along = length > 1e-6f ? d / length : Vector3::Forward();
    // Any up that is not along the segment.
    Vector3 up = std::fabs(along.y) < 0.9f ? Vector3::Up() : Vector3::Right();
    // The length is at least the thickness, so a point-like segment still shows as a small cube
    // when the mesh is one.
    return Matrix4::TRS((s.a + s.b) * 0.5f, Quaternion::LookRotation(along, up),
                        {thickness, thickness, std::max(length, thickness)});
}

}  // namespace rollway::render
