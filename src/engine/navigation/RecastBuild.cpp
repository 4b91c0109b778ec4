/*
 * Turns a triangle soup into the data of one Detour tile through Recast's chain: heightfield,
 * filters, compact heightfield, erosion, regions, contours, polygon mesh, detail mesh. Build
 * checks settings and input first, then each stage feeds the next; the first failure puts its
 * reason in error and returns false with out empty. The intermediate objects free themselves on
 * every exit. The triangle and area buffers are members reused between builds, so one builder must
 * not run two builds at once. On success the caller owns the tile data and frees it with dtFree.
 */
#include "engine/navigation/RecastBuild.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <cmath>
#include <memory>

namespace rollway::nav {
namespace {

static_assert(sizeof(Vector3) == 3 * sizeof(float), "Recast reads vertices as packed floats");

// Recast's objects must go back through its own free functions, not through the plain delete that
// unique_ptr would use.
struct FreeHeightfield { void operator()(rcHeightfield* p) const { rcFreeHeightField(p); } };
struct FreeCompact { void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); } };
struct FreeContours { void operator()(rcContourSet* p) const { rcFreeContourSet(p); } };
struct FreePolyMesh { void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); } };
struct FreeDetail { void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); } };

// Ratios such as 0.3 / 0.1 land a hair off the integer in float.
constexpr float kCellEpsilon = 1e-4f;
// A board is a few hundred cells across; this only stops a stray vertex from asking for gigabytes.
constexpr long long kMaxGridCells = 16ll * 1024 * 1024;

// Rounds up, so height and radius err towards a larger agent: a ratio of 2.3 gives 3, while
// 2.00001 still gives 2 because the epsilon comes off first.
int CellsCeil(float length, float cell) { return static_cast<int>(std::ceil(length / cell - kCellEpsilon)); }
// Rounds down, so the climb is not raised to a step the agent cannot take: 5.8 gives 5, while
// 5.99999 counts as 6.
int CellsFloor(float length, float cell) { return static_cast<int>(std::floor(length / cell + kCellEpsilon)); }

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

// Returns the text of the first broken rule, or an empty string, not null, when all hold; Build
// relies on that when it tests the first character.
const char* CheckNavSettings(const NavSettings& s) {
    // The comparisons are negated so that NaN, which makes each of them false, is refused as well.
    if (!(s.cellSize > 0.0f) || !(s.cellHeight > 0.0f)) return "cell size and cell height must be positive";
    if (!(s.agentHeight > 0.0f)) return "agent height must be positive";
    if (!(s.agentRadius >= 0.0f) || !(s.maxClimb >= 0.0f)) return "agent radius and climb must not be negative";
    if (!(s.maxSlopeDegrees >= 0.0f && s.maxSlopeDegrees < 90.0f)) return "maximum slope must be in [0, 90)";
    if (s.maxVertsPerPoly < 3 || s.maxVertsPerPoly > DT_VERTS_PER_POLYGON) return "vertices per polygon must be 3..6";
    if (!(s.maxEdgeLength >= 0.0f) || !(s.maxSimplificationError >= 0.0f)) return "edge settings must not be negative";
    if (!(s.minRegionArea >= 0.0f) || !(s.mergeRegionArea >= 0.0f)) return "region areas must not be negative";
    if (!(s.detailSampleDistance >= 0.0f) || !(s.detailSampleMaxError >= 0.0f)) return "detail settings must not be negative";
    if (!(s.pathEndExtents.x > 0.0f && s.pathEndExtents.y > 0.0f && s.pathEndExtents.z > 0.0f))
        return "path end extents must be positive";
    if (!(s.agentPlacementTolerance > 0.0f)) return "agent placement tolerance must be positive";
    return "";
}

bool RecastBuilder::Build(std::span<const Vector3> vertices, std::span<const uint32_t> indices,
                          const NavSettings& s, NavTileData& out, std::string& error) {
    out = {};
    error.clear();
    if (const char* bad = CheckNavSettings(s); *bad) { error = bad; return false; }
    if (indices.empty()) { error = "no triangles"; return false; }
    if (indices.size() % 3 != 0) { error = "index count is not a multiple of 3"; return false; }
    // Recast counts in int and a vertex is three floats, so three times the vertex count has to
    // fit in an int.
    if (vertices.size() > 0x7fffffffu / 3 || indices.size() > 0x7fffffffu) { error = "soup too large"; return false; }
    for (const Vector3& v : vertices)
        if (!Finite(v)) { error = "vertex with NaN or infinite coordinate"; return false; }

    const int nv = static_cast<int>(vertices.size());
    const int nt = static_cast<int>(indices.size() / 3);
    m_triangles.resize(indices.size());
    for (size_t i = 0; i < indices.size(); ++i) {
        if (indices[i] >= vertices.size()) { error = "triangle index out of range"; return false; }
        m_triangles[i] = static_cast<int>(indices[i]);
    }
    // There is a first vertex here: at least one index exists, and each was found to be below
    // vertices.size().
    const float* verts = &vertices[0].x;

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.maxSlopeDegrees;
    // Recast wants these three in whole cells. The default settings give a height of 40, a climb
    // of 6 and a radius of 2.
    cfg.walkableHeight = CellsCeil(s.agentHeight, s.cellHeight);
    cfg.walkableClimb = CellsFloor(s.maxClimb, s.cellHeight);
    cfg.walkableRadius = CellsCeil(s.agentRadius, s.cellSize);
    cfg.maxEdgeLen = static_cast<int>(s.maxEdgeLength / s.cellSize);
    cfg.maxSimplificationError = s.maxSimplificationError;
    // World areas become cell counts, rounded by adding 0.5. By default a cell covers 0.0225, so
    // 0.64 gives 28 cells and 4.0 gives 178.
    cfg.minRegionArea = static_cast<int>(s.minRegionArea / (s.cellSize * s.cellSize) + 0.5f);
    cfg.mergeRegionArea = static_cast<int>(s.mergeRegionArea / (s.cellSize * s.cellSize) + 0.5f);
    cfg.maxVertsPerPoly = s.maxVertsPerPoly;
    // Cells become world units, 6 × 0.15 = 0.9 by default. A distance of 0 tells Recast to add no
    // height samples.
    cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0.0f : s.detailSampleDistance * s.cellSize;
    cfg.detailSampleMaxError = s.detailSampleMaxError * s.cellHeight;
    rcCalcBounds(verts, nv, cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // The width is widened before multiplying, because 100000 × 100000 cells would overflow an int
    // and could slip under the limit.
    if (cfg.width <= 0 || cfg.height <= 0 ||
        static_cast<long long>(cfg.width) * cfg.height > kMaxGridCells) {
        error = "soup bounds give an unusable voxel grid";
        return false;
    }

    rcContext ctx(false);
    std::unique_ptr<rcHeightfield, FreeHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        error = "could not allocate the heightfield";
        return false;
    }
    // Cleared to 0, Recast's unwalkable area, on each build: the marking call sets only triangles
    // that are flat enough and would leave marks from the previous soup in place.
    m_areas.assign(static_cast<size_t>(nt), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nv, m_triangles.data(), nt, m_areas.data());
    if (!rcRasterizeTriangles(&ctx, verts, nv, m_triangles.data(), m_areas.data(), nt, *solid, cfg.walkableClimb)) {
        error = "rasterization failed";
        return false;
    }
    // The order matters: the first filter can make low obstacles walkable, and the next two then
    // remove spans at ledges and spans with too little headroom.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, FreeCompact> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
        error = "could not build the compact heightfield";
        return false;
    }
    // The compact heightfield replaces this one, so its memory is released before the remaining
    // stages allocate theirs.
    solid.reset();
    // Runs before the regions are made, so the polygons already keep the agent's radius away from
    // walls and a path can follow their edges.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) {
        error = "erosion failed";
        return false;
    }
    // Starts false, so a partition value outside the enum ends in the error below.
    bool regions = false;
    switch (s.partition) {
    case NavPartition::Watershed:
        regions = rcBuildDistanceField(&ctx, *chf) &&
                  rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea);
        break;
    case NavPartition::Monotone:
        regions = rcBuildRegionsMonotone(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea);
        break;
    // This call takes no merge area, so mergeRegionArea has no effect with this partition, which
    // is the default.
    case NavPartition::Layers:
        regions = rcBuildLayerRegions(&ctx, *chf, 0, cfg.minRegionArea);
        break;
    }
    if (!regions) {
        error = "region building failed";
        return false;
    }

    std::unique_ptr<rcContourSet, FreeContours> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
        error = "contour building failed";
        return false;
    }
    std::unique_ptr<rcPolyMesh, FreePolyMesh> poly(rcAllocPolyMesh());
    if (!poly || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *poly)) {
        error = "polygon mesh building failed";
        return false;
    }
    std::unique_ptr<rcPolyMeshDetail, FreeDetail> detail(rcAllocPolyMeshDetail());
    // The sampled heights come from the compact heightfield, which therefore has to live until
    // here.
    if (!detail || !rcBuildPolyMeshDetail(&ctx, *poly, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail)) {
        error = "detail mesh building failed";
        return false;
    }
    // The detail stage reports success for a mesh without polygons, so the empty case needs its
    // own check.
    if (poly->npolys == 0) {
        error = "no walkable surface";
        return false;
    }
    // Polygons store 16-bit vertex indices and 0xffff marks an unused corner, so it cannot also be
    // a vertex.
    if (poly->nverts >= 0xffff) {
        error = "too many navigation mesh vertices";
        return false;
    }
    // Detour's default filter skips polygons whose flags are all zero.
    for (int i = 0; i < poly->npolys; ++i) poly->flags[i] = 1;

    // Zeroed, so what is not set below describes a tile at grid position 0, 0 without off-mesh
    // connections.
    dtNavMeshCreateParams params{};
    params.verts = poly->verts;
    params.vertCount = poly->nverts;
    params.polys = poly->polys;
    params.polyAreas = poly->areas;
    params.polyFlags = poly->flags;
    params.polyCount = poly->npolys;
    params.nvp = poly->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // These three are in world units, unlike the cell counts of the same names in cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.maxClimb;
    rcVcopy(params.bmin, poly->bmin);
    rcVcopy(params.bmax, poly->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    // The tree lets Detour find the polygons near a point without testing the whole tile.
    params.buildBvTree = true;
    if (!dtCreateNavMeshData(&params, &out.data, &out.size)) {
        out = {};
        error = "Detour rejected the polygon mesh";
        return false;
    }
    return true;
}

}  // namespace rollway::nav
