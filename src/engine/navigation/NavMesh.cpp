/*
 * Turns a triangle soup into a single Detour tile and answers path, nearest-point and debug
 * queries on it. Build takes the old tile out and raises the version, MakeTile then supplies the
 * bytes from the last good build, the prebuild or a fresh build, and addTile hands them to Detour.
 * A zero m_tile means there is no mesh, and the queries give up on it before touching Detour.
 * Points are lifted by the height offset with ToMesh, searched in mesh space and brought back with
 * FromMesh.
 */
#include "engine/navigation/NavMesh.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>

#include <cmath>
#include <cstring>
#include <utility>

namespace rollway::nav {
namespace {

// One tile whose square covers any board: every rebuild swaps the tile, so the dtNavMesh and
// the queries and crowds holding it stay valid and allocate nothing again.
constexpr float kWorldHalfSize = 10000.0f;
// 65536 polygons take 16 bits of a polygon reference; Build refuses a bigger tile before Detour
// sees it.
constexpr int kMaxPolys = 1 << 16;
// A search that runs out of nodes still yields the path to the best node it found, which FindPath
// reports as Partial.
constexpr int kSearchNodes = 2048;

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

// If anything fails here both pointers end up null: Build then returns false, m_tile stays 0, and
// so no query reaches the null m_query.
NavMesh::NavMesh() {
    m_mesh = dtAllocNavMesh();
    m_query = dtAllocNavMeshQuery();
    dtNavMeshParams params{};
    params.orig[0] = -kWorldHalfSize;
    params.orig[2] = -kWorldHalfSize;
    params.tileWidth = 2.0f * kWorldHalfSize;
    params.tileHeight = 2.0f * kWorldHalfSize;
    params.maxTiles = 1;
    params.maxPolys = kMaxPolys;
    if (!m_mesh || !m_query || dtStatusFailed(m_mesh->init(&params)) ||
        dtStatusFailed(m_query->init(m_mesh, kSearchNodes))) {
        dtFreeNavMeshQuery(m_query);
        dtFreeNavMesh(m_mesh);
        m_query = nullptr;
        m_mesh = nullptr;
        m_error = "could not allocate the navigation mesh";
    }
}

NavMesh::~NavMesh() {
    dtFreeNavMeshQuery(m_query);
    dtFreeNavMesh(m_mesh);
}

// The tile was added with DT_TILE_FREE_DATA, so Detour frees its bytes here and no pointer to them
// is asked back.
void NavMesh::RemoveTile() {
    if (m_tile != 0) m_mesh->removeTile(m_tile, nullptr, nullptr);
    m_tile = 0;
}

// The kept soup and tile bytes survive, so building the same ground again after a Clear is only a
// copy.
void NavMesh::Clear() {
    RemoveTile();
    ++m_version;
}

bool NavMesh::Build(std::span<const Vector3> vertices, std::span<const uint32_t> indices,
                    const NavSettings& settings) {
    if (!m_mesh) return false;
    // The old tile has to go first, as the mesh has room for one. The version rises even if the
    // build then fails, because references into the old tile are dead either way.
    RemoveTile();
    ++m_version;
    m_settings = settings;
    NavTileData tile;
    if (!MakeTile(vertices, indices, settings, tile)) return false;
    const auto* header = reinterpret_cast<const dtMeshHeader*>(tile.data);
    if (header->polyCount > kMaxPolys) {
        // Until addTile succeeds the bytes belong to this function, so both failure exits free
        // them.
        dtFree(tile.data);
        m_error = "too many navigation polygons";
        return false;
    }
    if (dtStatusFailed(m_mesh->addTile(tile.data, tile.size, DT_TILE_FREE_DATA, 0, &m_tile))) {
        dtFree(tile.data);
        m_tile = 0;
        m_error = "Detour could not add the mesh";
        return false;
    }
    // Set once the new tile is in, so that ToMesh and FromMesh use the cell height this tile was
    // built with.
    m_heightOffset = settings.cellHeight;
    return true;
}

void NavMesh::Prebuild(std::span<const Vector3> vertices, std::span<const uint32_t> indices,
                       const NavSettings& settings) {
    // Build would copy the kept tile for this soup, so a worker build would be wasted.
    if (!m_lastTile.empty() && m_lastSoup.Matches(vertices, indices, settings)) return;
    m_prebuild.Offer(vertices, indices, settings);
}

// Tries the cheapest source first. On success the caller owns tile.data, which must come from
// Detour's allocator because Detour or dtFree releases it.
bool NavMesh::MakeTile(std::span<const Vector3> vertices, std::span<const uint32_t> indices,
                       const NavSettings& settings, NavTileData& tile) {
    // An empty m_lastTile marks the kept build as void; m_lastSoup alone proves nothing, since it
    // keeps its old content after a failed build.
    if (!m_lastTile.empty() && m_lastSoup.Matches(vertices, indices, settings)) {
        tile.size = static_cast<int>(m_lastTile.size());
        tile.data = static_cast<unsigned char*>(dtAlloc(m_lastTile.size(), DT_ALLOC_PERM));
        if (!tile.data) {
            m_error = "out of memory";
            return false;
        }
        std::memcpy(tile.data, m_lastTile.data(), m_lastTile.size());
        return true;
    }
    bool built = false;
    // Take returning true with built false means this very soup was tried and failed, so it is not
    // built a second time here.
    if (m_prebuild.Take(vertices, indices, settings, tile, built, m_error)) {
        if (!built) {
            m_lastTile.clear();
            return false;
        }
    } else if (!m_builder.Build(vertices, indices, settings, tile, m_error)) {
        m_lastTile.clear();
        return false;
    }
    m_lastSoup.Assign(vertices, indices, settings);
    // Copied before addTile gets the buffer, because Detour writes its links into the tile it is
    // given.
    m_lastTile.assign(tile.data, tile.data + tile.size);
    return true;
}

// The search area is a box, not a sphere. Read nearest only after a true result.
bool NavMesh::Project(const float* meshPoint, const float* halfExtents, dtPolyRef& ref, float* nearest) {
    ref = 0;
    if (!HasMesh()) return false;
    dtStatus status = m_query->findNearestPoly(meshPoint, halfExtents, &m_filter, &ref, nearest);
    // Success with a null reference means nothing was inside the box.
    return dtStatusSucceed(status) && ref != 0;
}

// Finds a corridor of polygons first, then pulls a straight path through it. Both stages write to
// member buffers, so calls on one NavMesh must not overlap.
PathStatus NavMesh::FindPath(Vector3 start, Vector3 end, std::vector<Vector3>& corners) {
    corners.clear();
    if (!HasMesh() || !Finite(start) || !Finite(end)) return PathStatus::Invalid;
    const float extents[3] = {m_settings.pathEndExtents.x, m_settings.pathEndExtents.y, m_settings.pathEndExtents.z};
    float s[3], e[3], startPt[3], endPt[3];
    ToMesh(start, s);
    ToMesh(end, e);
    dtPolyRef startRef = 0, endRef = 0;
    if (!Project(s, extents, startRef, startPt) || !Project(e, extents, endRef, endPt)) return PathStatus::Invalid;

    int count = 0;
    dtStatus status = m_query->findPath(startRef, endRef, startPt, endPt, &m_filter, m_pathPolys.data(), &count,
                                        kMaxPathPolys);
    if (dtStatusFailed(status) || count == 0) return PathStatus::Invalid;
    const dtPolyRef last = m_pathPolys[static_cast<size_t>(count - 1)];
    // The comparison with endRef also catches a corridor cut off at kMaxPathPolys.
    bool partial = dtStatusDetail(status, DT_PARTIAL_RESULT) || last != endRef;
    // The straight path must end on the last polygon it walks through.
    float reached[3];
    dtVcopy(reached, endPt);
    if (last != endRef) m_query->closestPointOnPoly(last, endPt, reached, nullptr);

    int cornerCount = 0;
    status = m_query->findStraightPath(startPt, reached, m_pathPolys.data(), count, m_straight.data(), nullptr,
                                       nullptr, &cornerCount, kMaxPathPolys, 0);
    if (dtStatusFailed(status) || cornerCount == 0) return PathStatus::Invalid;
    if (dtStatusDetail(status, DT_BUFFER_TOO_SMALL)) partial = true;
    corners.reserve(static_cast<size_t>(cornerCount));
    for (int i = 0; i < cornerCount; ++i) corners.push_back(FromMesh(&m_straight[static_cast<size_t>(i) * 3]));

    const float tolerance = m_settings.completeEndTolerance;
    // Both points are in mesh space, so the height offset cancels out. With a tolerance of 0.5, an
    // end projected 0.6 away gives 0.36 > 0.25 and the path is Partial, even though its polygon
    // was reached.
    const bool closeToEnd = dtVdistSqr(endPt, e) <= tolerance * tolerance;
    return partial || !closeToEnd ? PathStatus::Partial : PathStatus::Complete;
}

bool NavMesh::SamplePosition(Vector3 point, float maxDistance, Vector3& out) {
    // The negated comparison rejects NaN as well as negative distances.
    if (!HasMesh() || !Finite(point) || !(maxDistance >= 0.0f) || !std::isfinite(maxDistance)) return false;
    float p[3], nearest[3];
    ToMesh(point, p);
    const float extents[3] = {maxDistance, maxDistance, maxDistance};
    dtPolyRef ref = 0;
    if (!Project(p, extents, ref, nearest)) return false;
    // The box reaches past the radius at its corners: with maxDistance 1, a hit offset by 0.9 in x
    // and z has a squared distance of 1.62 and is refused.
    if (dtVdistSqr(nearest, p) > maxDistance * maxDistance) return false;
    out = FromMesh(nearest);
    return true;
}

void NavMesh::GetDebugTriangles(std::vector<Vector3>& triangles) const {
    triangles.clear();
    if (!HasMesh()) return;
    const dtNavMesh& mesh = *m_mesh;
    for (int t = 0; t < mesh.getMaxTiles(); ++t) {
        const dtMeshTile* tile = mesh.getTile(t);
        if (!tile || !tile->header) continue;
        for (int i = 0; i < tile->header->polyCount; ++i) {
            const dtPoly& poly = tile->polys[i];
            if (poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
            const dtPolyDetail& detail = tile->detailMeshes[i];
            for (int j = 0; j < detail.triCount; ++j) {
                // Each detail triangle takes four bytes: three corner indices and a flags byte.
                const unsigned char* tri = &tile->detailTris[(detail.triBase + static_cast<unsigned>(j)) * 4];
                Vector3 v[3];
                for (int k = 0; k < 3; ++k) {
                    // Indices below vertCount are the polygon's own corners, the rest are extra
                    // detail vertices. In a polygon of 5 corners, index 6 is detail vertex
                    // vertBase + 1.
                    const float* p = tri[k] < poly.vertCount
                                         ? &tile->verts[poly.verts[tri[k]] * 3]
                                         : &tile->detailVerts[(detail.vertBase + tri[k] - poly.vertCount) * 3];
                    v[k] = FromMesh(p);
                }
                // A negative y in the cross product means the triangle faces down; swapping two
                // corners turns it up.
                if (Vector3::Cross(v[1] - v[0], v[2] - v[0]).y < 0.0f) std::swap(v[1], v[2]);
                triangles.insert(triangles.end(), v, v + 3);
            }
        }
    }
}

}  // namespace rollway::nav
