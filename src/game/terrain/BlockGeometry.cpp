/*
 * Keeps a block's outlines, mesh and two surface measures in step through rebuilds, snapshots and
 * restores.
 */
#include "game/terrain/BlockGeometry.h"

#include "game/terrain/BlockMeshBuilder.h"

namespace rollway {

void BlockGeometry::UpdateGeometryWithMoreVertices(const PolygonSet& inPolygons, float width,
                                                   float height, float depth) {
    BuildBlockMesh(inPolygons, width, height, depth, _polygons, _mesh);
    // The old measure has to be saved before it is overwritten. If a full block of side 1 is cut
    // in half, previous is 1/3 and current 1/6, so the removed amount reads 1/6.
    _previousSurfaceVolume = _currentSurfaceVolume;
    _currentSurfaceVolume = GetVolumeOfMeshSurface(_mesh);
}

void BlockGeometry::ResetSurfaceVolumes() {
    _currentSurfaceVolume = GetVolumeOfMeshSurface(_mesh);
    _previousSurfaceVolume = _currentSurfaceVolume;
}

DestructibleBlockData BlockGeometry::GetBlockData() const {
    DestructibleBlockData data;
    data.Triangles = _mesh.triangles;
    data.Verticies = _mesh.vertices;
    data.TexCoords = _mesh.uvs;
    data.Polygons = _polygons;
    data.CurrentSurfaceVolume = _currentSurfaceVolume;
    data.PreviousSurfaceVolume = _previousSurfaceVolume;
    return data;
}

// Normals are not in the data, so they are recalculated once vertices and triangles are in place.
// The measures are restored rather than measured again, which preserves the difference left by the
// last rebuild.
void BlockGeometry::LoadBlockData(const DestructibleBlockData& data) {
    _mesh.Clear();
    _mesh.changesOften = true;
    _mesh.vertices = data.Verticies;
    _mesh.uvs = data.TexCoords;
    _mesh.triangles = data.Triangles;
    _mesh.RecalculateNormals();
    _currentSurfaceVolume = data.CurrentSurfaceVolume;
    _previousSurfaceVolume = data.PreviousSurfaceVolume;
    _polygons = data.Polygons;
}

}  // namespace rollway
