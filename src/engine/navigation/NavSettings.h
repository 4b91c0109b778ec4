#pragma once
// Parameters of a navigation mesh build and of its queries.
#include "platform/Math.h"

namespace rollway::nav {

// How Recast cuts the walkable area into regions before making polygons.
enum class NavPartition {
    Watershed,  // best-shaped polygons; about 1.4 times the build time of the others
    Monotone,   // fast, long thin polygons
    Layers,     // as fast, polygons close to watershed's on a board like ours
};

struct NavSettings {
    // The agent the mesh is built for.
    float agentRadius = 0.3f;       // walls are kept this far away
    float agentHeight = 2.0f;       // lower gaps (the floor under uncarved ground) are not walkable
    float maxClimb = 0.3f;          // highest step the agent takes; less than the 0.65 wall of a block
    float maxSlopeDegrees = 45.0f;

    // Voxel size. 0.15 keeps a 0.45-wide walkable band down the middle of a 1.2-wide road and
    // rebuilds the 9 × 16 board in about 2.5 ms; 0.1 is finer and costs twice that, 0.2 leaves
    // a 1.2 road only 0.2 of band.
    float cellSize = 0.15f;
    float cellHeight = 0.05f;

    // Polygon shaping. Areas are in square world units, so they keep their meaning when the
    // cell size changes.
    float maxEdgeLength = 12.0f;          // world units
    float maxSimplificationError = 1.3f;  // cells
    float minRegionArea = 0.64f;          // isolated pieces smaller than this are dropped
    float mergeRegionArea = 4.0f;         // regions smaller than this merge into a neighbour
    int maxVertsPerPoly = 6;              // 3..6
    float detailSampleDistance = 6.0f;    // cells; below 0.9 the detail mesh is skipped
    float detailSampleMaxError = 1.0f;    // cell heights
    NavPartition partition = NavPartition::Layers;

    // Half extents of the box used to project the two ends of a path query onto the mesh;
    // an end with no polygon inside its box makes the query invalid.
    Vector3 pathEndExtents{0.5f, 1.0f, 0.5f};
    // A path is complete only when its end lies within this distance of the requested end.
    float completeEndTolerance = 0.5f;
    // Agents and their destinations snap to the mesh within this distance.
    float agentPlacementTolerance = 1.0f;

    bool operator==(const NavSettings&) const = default;
};

}  // namespace rollway::nav
