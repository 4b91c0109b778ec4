#pragma once
// A navigation mesh rebuilt at run time from a triangle soup, with path and nearest-point
// queries. Positions in and out are world positions of the walked surface: Recast lays its
// surface one cell height above the real floor, and the mesh removes that offset again, so a
// unit on the floor at y = −0.65 reads −0.65.
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/navigation/NavPrebuild.h"
#include "engine/navigation/NavSettings.h"
#include "engine/navigation/RecastBuild.h"
#include "platform/Math.h"

namespace rollway::nav {

enum class PathStatus {
    Complete,  // reaches the polygon of the requested end, within the end tolerance of it
    Partial,   // ends as close to the requested end as the mesh allows
    Invalid,   // no path: an end has no mesh within the path end extents, or there is no mesh
};

class NavMesh {
public:
    // Longest polygon corridor a path query follows; the corners of one path are capped alike.
    static constexpr int kMaxPathPolys = 256;

    NavMesh();
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Replaces the mesh with one built from a triangle soup in world coordinates. On failure
    // the mesh is left empty (every query fails) and LastError() says why. Agents of a
    // NavCrowd over this mesh are placed again on the new mesh.
    bool Build(std::span<const Vector3> vertices, std::span<const uint32_t> indices,
               const NavSettings& settings = {});
    void Clear();
    // The soup the next Build is expected to get: its tile is built on a worker thread
    // meanwhile, and Build takes it from there if the soup is the same to the bit.
    void Prebuild(std::span<const Vector3> vertices, std::span<const uint32_t> indices,
                  const NavSettings& settings = {});
    const std::string& LastError() const { return m_error; }
    bool HasMesh() const { return m_tile != 0; }
    // Changes with every Build or Clear, so users of the mesh see that their references went stale.
    uint32_t Version() const { return m_version; }
    const NavSettings& Settings() const { return m_settings; }
    // How far the Detour surface lies above the soup's floor (one cell height).
    float HeightOffset() const { return m_heightOffset; }

    // Path between two points projected onto the mesh within Settings().pathEndExtents.
    // corners gets the straight path, from the projected start to the reached end.
    PathStatus FindPath(Vector3 start, Vector3 end, std::vector<Vector3>& corners);
    // Nearest mesh point within maxDistance of point (all areas).
    bool SamplePosition(Vector3 point, float maxDistance, Vector3& out);
    // The mesh's polygons as a triangle list (three corners each, front facing up) for a
    // debug overlay; empty without a mesh.
    void GetDebugTriangles(std::vector<Vector3>& triangles) const;

    // For the crowd over this mesh.
    dtNavMesh* DetourMesh() { return m_mesh; }
    dtNavMeshQuery* DetourQuery() { return m_query; }
    const dtQueryFilter& Filter() const { return m_filter; }
    void ToMesh(Vector3 world, float* out) const {
        out[0] = world.x; out[1] = world.y + m_heightOffset; out[2] = world.z;
    }
    Vector3 FromMesh(const float* p) const { return {p[0], p[1] - m_heightOffset, p[2]}; }
    // Nearest polygon within the half extents; false when none.
    bool Project(const float* meshPoint, const float* halfExtents, dtPolyRef& ref, float* nearest);

private:
    void RemoveTile();
    bool MakeTile(std::span<const Vector3> vertices, std::span<const uint32_t> indices, const NavSettings& settings,
                  NavTileData& tile);

    RecastBuilder m_builder;
    NavPrebuild m_prebuild;
    // The soup of the last good build and its tile's bytes: a rebuild of the same ground
    // (the road check after the finger-lift check) puts the same tile in again.
    SoupKey m_lastSoup;
    std::vector<unsigned char> m_lastTile;
    dtNavMesh* m_mesh = nullptr;
    dtNavMeshQuery* m_query = nullptr;
    dtQueryFilter m_filter;
    dtTileRef m_tile = 0;
    NavSettings m_settings;
    float m_heightOffset = 0.0f;
    uint32_t m_version = 0;
    std::string m_error;
    std::array<dtPolyRef, kMaxPathPolys> m_pathPolys{};
    std::array<float, kMaxPathPolys * 3> m_straight{};
};

}  // namespace rollway::nav
