/*
 * Builds a block mesh in two passes. The first simplifies the outlines and gathers wall chains,
 * which gives the exact vertex count; the second fills faces, then walls, into arrays of that
 * size. The surface measure is computed from the finished triangles.
 */
#include "game/terrain/BlockMeshBuilder.h"

#include <cmath>

#include "game/terrain/BlockSimplification.h"
#include "game/terrain/Triangulate.h"
#include "game/terrain/VectorEx.h"

namespace rollway {

float SignedVolumeOfTriangle(Vector3 p1, Vector3 p2, Vector3 p3) {
    // For x-z points (0, 0), (1, 0), (0, 1) only the term p2.x * p3.z is non-zero, so v321 is -1
    // and the result -1/6. Two such triangles give the 1/3 of a full unit block.
    const float v321 = p2.x * p1.z - p3.x * p1.z + p3.x * p2.z - p1.x * p2.z - p2.x * p3.z +
                       p1.x * p3.z;
    return v321 * (1.0f / 6.0f);
}

float GetVolumeOfMeshSurface(const MeshData& mesh) {
    const std::vector<Vector3>& v = mesh.vertices;
    float sum = 0.0f;
    for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        const uint32_t i1 = mesh.triangles[t], i2 = mesh.triangles[t + 1], i3 = mesh.triangles[t + 2];
        if (i1 >= v.size() || i2 >= v.size() || i3 >= v.size()) continue;
        // Faces lie at y = 0 and pass. Walls of positive height pass too, but a vertical triangle
        // has no area in x and z, so it adds nothing beyond rounding.
        if (v[i1].y < 0.0f || v[i2].y < 0.0f || v[i3].y < 0.0f) continue;
        sum += SignedVolumeOfTriangle(v[i1], v[i2], v[i3]);
    }
    // Taken after summing, so triangles wound the opposite way reduce the measure.
    return std::fabs(sum);
}

void BlockMeshBuilder::Build(const PolygonSet& inPolygons, float width, float height, float depth,
                             PolygonSet& outPolygons, MeshData& mesh) {
    // Outlines are written back over outPolygons in place; an outline is only overwritten
    // after it has been read, so inPolygons and outPolygons may be the same set.
    _edges.Clear();
    // Never above i, so when both sets are the same, the loop only overwrites existing slots and
    // never grows the set it is reading.
    size_t kept = 0;
    size_t faceCount = 0;
    const size_t inCount = inPolygons.size();
    for (size_t i = 0; i < inCount; ++i) {
        if (!BlockSimplification::Execute(inPolygons[i], _edges, _simplified)) continue;
        if (kept < outPolygons.size()) outPolygons[kept].assign(_simplified.begin(), _simplified.end());
        else outPolygons.emplace_back(_simplified.begin(), _simplified.end());
        faceCount += _simplified.size();
        ++kept;
    }
    // Removes outlines left from the previous build, or the tail freed by dropped ones.
    outPolygons.resize(kept);

    const size_t wallSegments = _edges.SegmentCount();
    const size_t vertexCount = faceCount + 4 * wallSegments;

    mesh.Clear();
    mesh.changesOften = true;
    mesh.vertices.resize(vertexCount);
    mesh.uvs.resize(vertexCount);
    // An outline of n points needs at most n - 2 triangles. One with 4 points and 2 wall segments
    // takes 4 + 8 = 12 vertices and 6 + 12 = 18 indices. The check keeps the unsigned subtraction
    // from wrapping.
    mesh.triangles.reserve(3 * (faceCount > 2 ? faceCount - 2 : 0) + 6 * wallSegments);

    size_t v = 0;
    for (const Polygon& outline : outPolygons) {
        const int begin = static_cast<int>(v);
        for (size_t j = outline.size(); j-- > 0;) {
            const Vector3 position = VectorEx::ToVector3f(outline[j]);
            mesh.vertices[v] = position;
            mesh.uvs[v] = Vector2(SafeFraction(position.x, width), SafeFraction(position.z, height));
            ++v;
        }
        Triangulate::Execute(mesh.vertices, begin, begin + static_cast<int>(outline.size()), mesh.triangles);
    }

    const Vector3 up(0.0f, depth, 0.0f);
    for (size_t k = 0; k < _edges.Count(); ++k) {
        const std::span<const Vector3> chain = _edges.Chain(k);
        // Each segment gets its own four vertices, so adjoining walls share none. The arrays do
        // not grow here: SegmentCount must match the point pairs walked.
        for (size_t j = 0; j + 1 < chain.size(); ++j) {
            const uint32_t base = static_cast<uint32_t>(v);
            mesh.vertices[v] = chain[j];
            mesh.vertices[v + 1] = chain[j] + up;
            mesh.vertices[v + 2] = chain[j + 1];
            mesh.vertices[v + 3] = chain[j + 1] + up;
            // Both triangles run the same way round and share the diagonal from base + 1 to base +
            // 2, so the whole wall faces one side.
            const uint32_t wall[6] = {base, base + 2, base + 1, base + 2, base + 3, base + 1};
            mesh.triangles.insert(mesh.triangles.end(), wall, wall + 6);
            v += 4;
        }
    }
    mesh.RecalculateNormals();
}

void BuildBlockMesh(const PolygonSet& inPolygons, float width, float height, float depth,
                    PolygonSet& outPolygons, MeshData& mesh) {
    static BlockMeshBuilder builder;
    builder.Build(inPolygons, width, height, depth, outPolygons, mesh);
}

}  // namespace rollway
