/*
 * Turns a shape description and an object scale into a Bullet collision shape and keeps the scaled
 * numbers beside it. BuildBodyShape rejects non-finite values and zero scales, then takes one
 * branch per shape type; meshes go on to BuildMesh, which bakes the scale into its own vertex
 * copy. InnerRadius and Contains later work from the stored numbers without asking Bullet. A
 * failed build can leave out partly filled.
 */
#include "engine/physics/BodyShape.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/BulletConvert.h"

namespace rollway::physics {

namespace {

float MaxAbs(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }

// Appends to out.vertices and out.indices without clearing them, so out has to arrive with both
// empty.
bool BuildMesh(const ShapeDesc& desc, Vector3 scale, BodyShape& out, const char*& error) {
    if (desc.vertices.empty() || desc.indices.empty() || desc.indices.size() % 3 != 0) {
        error = "a triangle mesh needs vertices and three indices per triangle";
        return false;
    }
    if (desc.vertices.size() > 0x7FFFFFFFu || desc.indices.size() / 3 > 0x7FFFFFFFu) {
        error = "the triangle mesh is too large";
        return false;
    }
    out.vertices.reserve(desc.vertices.size());
    for (Vector3 v : desc.vertices) {
        if (!IsFinite(v)) {
            error = "a mesh vertex is not finite";
            return false;
        }
        out.vertices.push_back(Vector3::Scale(v, scale));
    }
    // A mirroring scale turns the triangles inside out; keep their fronts facing out.
    bool mirrored = scale.x * scale.y * scale.z < 0.0f;
    out.indices.reserve(desc.indices.size());
    for (size_t t = 0; t < desc.indices.size(); t += 3) {
        uint32_t a = desc.indices[t], b = desc.indices[t + 1], c = desc.indices[t + 2];
        if (a >= desc.vertices.size() || b >= desc.vertices.size() || c >= desc.vertices.size()) {
            error = "a mesh index is out of range";
            return false;
        }
        out.indices.push_back(a);
        // Swapping two corners reverses the winding. Scale (-1, 1, 1) has product -1 and swaps;
        // (-1, -1, 1) has product 1, a half turn, and does not.
        out.indices.push_back(mirrored ? c : b);
        out.indices.push_back(mirrored ? b : c);
    }
    // Bullet stores these addresses and does not copy the data, so out.vertices and out.indices
    // must not be resized or freed while the shape lives. That is why both are filled completely
    // before this point.
    btIndexedMesh part;
    part.m_numTriangles = static_cast<int>(out.indices.size() / 3);
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(out.indices.data());
    part.m_triangleIndexStride = 3 * static_cast<int>(sizeof(uint32_t));
    part.m_numVertices = static_cast<int>(out.vertices.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(out.vertices.data());
    part.m_vertexStride = static_cast<int>(sizeof(Vector3));
    part.m_indexType = PHY_INTEGER;
    part.m_vertexType = PHY_FLOAT;
    out.meshArray = std::make_unique<btTriangleIndexVertexArray>();
    out.meshArray->addIndexedMesh(part, PHY_INTEGER);
    // The shape refers to meshArray in turn; as the last member declared in BodyShape, shape is
    // destroyed first.
    out.shape = std::make_unique<btBvhTriangleMeshShape>(out.meshArray.get(), true);
    return true;
}

}  // namespace

static_assert(sizeof(Vector3) == 3 * sizeof(btScalar), "mesh vertices are handed to Bullet as they are");

bool BuildBodyShape(const ShapeDesc& desc, Vector3 scale, BodyShape& out, const char*& error) {
    if (!IsFinite(desc.center) || !IsFinite(scale) || !IsFinite(desc.size) || !IsFinite(desc.radius) ||
        !IsFinite(desc.height)) {
        error = "a shape value is not finite";
        return false;
    }
    if (scale.x == 0.0f || scale.y == 0.0f || scale.z == 0.0f) {
        error = "the scale has a zero component";
        return false;
    }
    Vector3 absScale{std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
    out.type = desc.type;
    out.axis = desc.axis;
    switch (desc.type) {
    case ShapeType::Box: {
        // The offset keeps the sign of the scale while the size uses its magnitude: with x scale
        // -2, centre 1 and size 3 become centre -2 and size 6.
        out.center = Vector3::Scale(desc.center, scale);
        out.size = Vector3::Scale(desc.size, absScale);
        if (!(out.size.x > 0.0f && out.size.y > 0.0f && out.size.z > 0.0f)) {
            error = "a box needs a positive size";
            return false;
        }
        out.shape = std::make_unique<btBoxShape>(ToBt(out.size * 0.5f));
        return true;
    }
    case ShapeType::Sphere: {
        out.center = Vector3::Scale(desc.center, scale);
        // A sphere cannot stretch, so the largest axis scale wins: radius 0.5 under scale (1, 2,
        // 3) becomes 1.5.
        out.radius = desc.radius * std::max(absScale.x, std::max(absScale.y, absScale.z));
        if (!(out.radius > 0.0f)) {
            error = "a sphere needs a positive radius";
            return false;
        }
        out.shape = std::make_unique<btSphereShape>(out.radius);
        return true;
    }
    case ShapeType::Capsule: {
        if (desc.axis < 0 || desc.axis > 2) {
            error = "a capsule axis is 0, 1 or 2";
            return false;
        }
        out.center = Vector3::Scale(desc.center, scale);
        // The radius follows the larger scale of the two axes across the capsule, the height the
        // scale along it. Axis 1, scale (2, 3, 1), radius 0.5 and height 2 give radius 1, height 6
        // and a straight part of 4.
        float across = desc.axis == 0 ? MaxAbs(scale.y, scale.z)
                                      : (desc.axis == 1 ? MaxAbs(scale.x, scale.z) : MaxAbs(scale.x, scale.y));
        out.radius = desc.radius * across;
        out.height = desc.height * absScale[desc.axis];
        if (!(out.radius > 0.0f) || out.height < 0.0f) {
            error = "a capsule needs a positive radius and a height of at least 0";
            return false;
        }
        // Bullet measures the straight part between the two cap centres.
        float straight = std::max(0.0f, out.height - 2.0f * out.radius);
        // btCapsuleShape itself runs along y, hence the separate X and Z classes. A height below
        // the diameter has a straight part of 0, which leaves a ball.
        if (desc.axis == 0) out.shape = std::make_unique<btCapsuleShapeX>(out.radius, straight);
        else if (desc.axis == 1) out.shape = std::make_unique<btCapsuleShape>(out.radius, straight);
        else out.shape = std::make_unique<btCapsuleShapeZ>(out.radius, straight);
        return true;
    }
    case ShapeType::TriangleMesh:
        out.center = Vector3{};
        return BuildMesh(desc, scale, out, error);
    }
    error = "unknown shape type";
    return false;
}

float BodyShape::InnerRadius() const {
    switch (type) {
    case ShapeType::Box: return 0.5f * std::min(size.x, std::min(size.y, size.z));
    case ShapeType::Sphere:
    case ShapeType::Capsule: return radius;
    case ShapeType::TriangleMesh: return 0.0f;
    }
    return 0.0f;
}

bool BodyShape::Contains(const btVector3& local) const {
    switch (type) {
    case ShapeType::Box:
        return std::fabs(local.x()) < 0.5f * size.x && std::fabs(local.y()) < 0.5f * size.y &&
               std::fabs(local.z()) < 0.5f * size.z;
    case ShapeType::Sphere: return local.length2() < radius * radius;
    case ShapeType::Capsule: {
        // Finds the nearest point on the segment between the cap centres and compares squared
        // distances. With axis 1, height 6 and radius 1, half is 2; the point (0.5, 2.5, 0) clamps
        // to (0, 2, 0), and 0.5 < 1 puts it inside.
        float half = std::max(0.0f, 0.5f * height - radius);
        btVector3 onAxis(0, 0, 0);
        onAxis[axis] = std::clamp(local[axis], -half, half);
        return (local - onAxis).length2() < radius * radius;
    }
    case ShapeType::TriangleMesh: return false;
    }
    return false;
}

}  // namespace rollway::physics
