#pragma once
// The pure state of one terrain block: its simplified outlines, its mesh and the surface
// measures before and after the last rebuild. The block component owns one and shows its mesh.
#include "game/terrain/DestructibleBlockData.h"
#include "platform/IntGeometry.h"
#include "platform/MeshData.h"

namespace rollway {

class BlockGeometry {
public:
    // Rebuilds outlines and mesh from inPolygons (width and height: the terrain's extent, for
    // texture coordinates; depth: wall height) and shifts the surface measures. Uses
    // BlockSimplification's current state, which must be set for this block.
    void UpdateGeometryWithMoreVertices(const PolygonSet& inPolygons, float width, float height,
                                        float depth);

    // Both measures become the current mesh's measure (when the block starts).
    void ResetSurfaceVolumes();

    // What the last rebuild removed.
    float SubstractedSurfaceVolume() const { return _previousSurfaceVolume - _currentSurfaceVolume; }

    DestructibleBlockData GetBlockData() const;
    void LoadBlockData(const DestructibleBlockData& data);

    const PolygonSet& Polygons() const { return _polygons; }
    const MeshData& SharedMesh() const { return _mesh; }
    float CurrentSurfaceVolume() const { return _currentSurfaceVolume; }
    float PreviousSurfaceVolume() const { return _previousSurfaceVolume; }

private:
    PolygonSet _polygons;
    MeshData _mesh;
    float _currentSurfaceVolume = 0.0f;
    float _previousSurfaceVolume = 0.0f;
};

}  // namespace rollway
