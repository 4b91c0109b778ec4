#pragma once
// Turns a block's outlines into its mesh: simplified outlines as flat faces (ear clipped),
// and vertical walls of height depth along every stretch that is not the block's border.
#include <vector>

#include "game/terrain/WallChains.h"
#include "platform/IntGeometry.h"
#include "platform/MeshData.h"

namespace rollway {

// Minus one third of the triangle's signed area in the x-z plane (x and z only).
float SignedVolumeOfTriangle(Vector3 p1, Vector3 p2, Vector3 p3);

// |sum of SignedVolumeOfTriangle| over the mesh's triangles in index order, skipping any
// triangle with a vertex below y = 0. A full block of side 1 measures 1/3.
float GetVolumeOfMeshSurface(const MeshData& mesh);

// Mesh layout: face vertices first (each outline's points in reverse order, at y = 0, with
// texture coordinates x / width and z / height), then 4 vertices per wall segment with
// texture coordinate (0, 0); face triangles outline by outline, then wall triangles.
// The builder keeps its work buffers between calls.
class BlockMeshBuilder {
public:
    // Simplifies inPolygons into outPolygons (with BlockSimplification's current state) and
    // rebuilds mesh from them. inPolygons may be outPolygons itself.
    void Build(const PolygonSet& inPolygons, float width, float height, float depth,
               PolygonSet& outPolygons, MeshData& mesh);

    const WallChains& LastWallChains() const { return _edges; }

private:
    WallChains _edges;
    Polygon _simplified;
};

// Build with a builder shared by all blocks (rebuilds run on the main thread only).
void BuildBlockMesh(const PolygonSet& inPolygons, float width, float height, float depth,
                    PolygonSet& outPolygons, MeshData& mesh);

}  // namespace rollway
