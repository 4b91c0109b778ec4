#pragma once
// CPU-side triangle mesh: what the game builds (terrain blocks, merged terrain, made-up
// models) and what the renderer uploads and the physics and navigation backends read.
#include <cstdint>
#include <vector>

#include "platform/Math.h"

namespace rollway {

constexpr int kMaxMeshJoints = 4;

struct MeshData {
    std::vector<Vector3> vertices;
    std::vector<Vector2> uvs;          // empty, or one per vertex
    std::vector<Vector3> normals;      // empty, or one per vertex (RecalculateNormals fills it)
    std::vector<Color> colors;         // empty, or one per vertex
    std::vector<uint32_t> triangles;   // three indices per triangle, clockwise seen from the front
    // Rigid joints, for one mesh with parts that turn on their own (a unit's swinging
    // limbs): empty, or one per vertex. 0 keeps the vertex still; 1..kMaxMeshJoints turns
    // it with that joint's rotation of the draw about the joint's pivot (mesh space).
    std::vector<uint8_t> joints;
    std::vector<Vector3> jointPivots;  // one per joint number, the first for joint 1
    bool changesOften = false;         // a hint for the renderer: stream the buffers
    uint32_t version = 0;              // bumped by every edit so uploads can be skipped when unchanged

    void Clear() {
        vertices.clear(); uvs.clear(); normals.clear(); colors.clear(); triangles.clear();
        joints.clear(); jointPivots.clear();
        ++version;
    }
    bool Empty() const { return triangles.empty(); }

    // Smooth normals: each vertex gets the normalised sum of its triangles' face normals
    // (area weighted). Faces that must look flat keep their own vertices.
    void RecalculateNormals() {
        normals.assign(vertices.size(), Vector3{});
        for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
            uint32_t a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
            if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
            // Left-handed frame: for a face wound clockwise as seen from its front,
            // (b-a)×(c-a) points out of the front.
            Vector3 n = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
            normals[a] += n; normals[b] += n; normals[c] += n;
        }
        for (auto& n : normals) n = n.Normalized();
        ++version;
    }

    // Appends another mesh transformed by a matrix (normals by its rotation part).
    void Append(const MeshData& part, const Matrix4& transform) {
        uint32_t base = static_cast<uint32_t>(vertices.size());
        for (const auto& v : part.vertices) vertices.push_back(transform.MultiplyPoint(v));
        if (!part.uvs.empty() || !uvs.empty()) {
            uvs.resize(base, Vector2{});
            if (part.uvs.size() == part.vertices.size()) uvs.insert(uvs.end(), part.uvs.begin(), part.uvs.end());
            else uvs.resize(vertices.size(), Vector2{});
        }
        if (!part.normals.empty() || !normals.empty()) {
            normals.resize(base, Vector3{});
            for (size_t i = 0; i < part.vertices.size(); ++i)
                normals.push_back(i < part.normals.size() ? transform.MultiplyVector(part.normals[i]).Normalized() : Vector3{});
        }
        if (!part.colors.empty() || !colors.empty()) {
            colors.resize(base, Color{});
            for (size_t i = 0; i < part.vertices.size(); ++i)
                colors.push_back(i < part.colors.size() ? part.colors[i] : Color{});
        }
        // A mirrored transform turns the winding inside out; flip it back.
        bool mirrored = transform.Determinant3x3() < 0.0f;
        for (size_t t = 0; t + 2 < part.triangles.size(); t += 3) {
            triangles.push_back(base + part.triangles[t]);
            triangles.push_back(base + part.triangles[t + (mirrored ? 2 : 1)]);
            triangles.push_back(base + part.triangles[t + (mirrored ? 1 : 2)]);
        }
        ++version;
    }
};

}  // namespace rollway
