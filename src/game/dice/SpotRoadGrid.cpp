/*
 * Decides whether a road could still be drawn from the entrances to the destination once towers
 * stand on the given spots. LeavesRoad lays the board out in _cells, closing those where a road's
 * centre line may not lie, then has Reaches flood the open ones from one entrance after another.
 * EdgeCrossing supplies the points where roads pass the terrain's edge, which become openings in
 * the otherwise closed border. Reaches depends on the grid size and cells that LeavesRoad has just
 * filled, so it must not run before them.
 */
#include "game/dice/SpotRoadGrid.h"

#include <algorithm>
#include <cmath>

#include "game/terrain/RoadClearance.h"

namespace rollway {

namespace {
constexpr uint8_t kOpen = 0;
constexpr uint8_t kClosed = 1;
constexpr uint8_t kReached = 2;

// The point just outside the terrain on the edge nearest to p where a road from p enters
// it, kept off the sides along that edge (p itself when it lies on the terrain).
Vector2 EdgeCrossing(const SpotRoadBoard& b, Vector2 p, float edgeReach) {
    // An entry is how far p lies past one side, negative while inside it, and the largest picks
    // the edge. The default destination (4.5, -1.5) gives -4.5, -4.5, 1.5 and -17.5, so edge 2,
    // the destination side, is crossed.
    const float beyond[4] = {b.minX - p.x, p.x - b.maxX, b.terrainMinZ - p.y, p.y - b.terrainMaxZ};
    int edge = 0;
    for (int e = 1; e < 4; ++e)
        if (beyond[e] > beyond[edge]) edge = e;
    if (beyond[edge] <= 0) return p;
    const float outside = road_clearance::kEndsOutside;
    // On a terrain too narrow for the margin at both ends lo exceeds hi, which std::clamp does not
    // allow, so the middle is taken instead.
    auto along = [](float v, float lo, float hi) { return lo <= hi ? std::clamp(v, lo, hi) : 0.5f * (lo + hi); };
    const float x = along(p.x, b.minX + edgeReach, b.maxX - edgeReach);
    const float z = along(p.y, b.terrainMinZ + edgeReach, b.terrainMaxZ - edgeReach);
    switch (edge) {
        case 0: return {b.minX - outside, z};
        case 1: return {b.maxX + outside, z};
        case 2: return {x, b.terrainMinZ - outside};
        default: return {x, b.terrainMaxZ + outside};
    }
}

float DistanceToSegment(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 ab = b - a;
    const float len2 = ab.SqrMagnitude();
    // Clamping t keeps the nearest point between a and b. A segment of no length, as when an end
    // already lies on the terrain, is measured from a.
    const float t = len2 > 0 ? std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2, 0.0f, 1.0f) : 0.0f;
    return Vector2::Distance(p, a + ab * t);
}
}  // namespace

bool SpotRoadGrid::LeavesRoad(const SpotRoadBoard& board, std::span<const Vector3> spots, float keepOut,
                              float roadRadius) {
    const float width = board.maxX - board.minX;
    const float depth = board.entranceZ - board.destinationZ;
    // Without a positive area there is no grid to search, so the answer is yes only when no
    // entrance needs a road.
    if (!(width > 0) || !(depth > 0)) return board.entrances.empty();
    // Rounding up keeps a partial cell at the far side: the default board, 9 by 19.5, gives 36
    // columns and 78 rows.
    _columns = std::max(1, static_cast<int>(std::ceil(width / kCellSize)));
    _rows = std::max(1, static_cast<int>(std::ceil(depth / kCellSize)));
    _cells.assign(static_cast<size_t>(_columns) * static_cast<size_t>(_rows), kOpen);

    const float edgeReach = road_clearance::EdgeReach(roadRadius);
    const float gateRadius = road_clearance::GateRadius(roadRadius);
    const float obstacleReach = road_clearance::ObstacleReach(roadRadius);
    const float pedestalReach = keepOut + roadRadius;
    _crossings.clear();
    for (const Vector2& entrance : board.entrances) _crossings.push_back(EdgeCrossing(board, entrance, edgeReach));
    const Vector2 goal = EdgeCrossing(board, board.destination, edgeReach);
    // Off the terrain and along its edges the road goes only where it crosses the edge at
    // its ends, and on the way from each end's point to that crossing.
    auto atAnEnd = [&](Vector2 p) {
        // kCellSize exceeds half a cell's diagonal (about 0.18), so the cells that the straight
        // approach passes through are included and the way has no gaps.
        if (Vector2::Distance(p, goal) <= gateRadius || DistanceToSegment(p, goal, board.destination) <= kCellSize)
            return true;
        for (size_t e = 0; e < _crossings.size(); ++e)
            if (Vector2::Distance(p, _crossings[e]) <= gateRadius ||
                DistanceToSegment(p, board.entrances[e], _crossings[e]) <= kCellSize)
                return true;
        return false;
    };

    for (int row = 0; row < _rows; ++row) {
        const float z = board.destinationZ + (static_cast<float>(row) + 0.5f) * kCellSize;
        for (int column = 0; column < _columns; ++column) {
            const float x = board.minX + (static_cast<float>(column) + 0.5f) * kCellSize;
            const bool offEdges = x >= board.minX + edgeReach && x <= board.maxX - edgeReach &&
                                  z >= board.terrainMinZ + edgeReach && z <= board.terrainMaxZ - edgeReach;
            // Being at a road's end lifts the edge rule alone; obstacles and pedestals can still
            // close the cell below.
            bool closed = !offEdges && !atAnEnd({x, z});
            for (const GroundBox& b : board.obstacles) {
                if (closed) break;
                closed = x > b.minX - obstacleReach && x < b.maxX + obstacleReach && z > b.minZ - obstacleReach &&
                         z < b.maxZ + obstacleReach;
            }
            for (const Vector3& s : spots) {
                if (closed) break;
                const float dx = x - s.x, dz = z - s.z;
                closed = dx * dx + dz * dz < pedestalReach * pedestalReach;
            }
            if (closed) _cells[static_cast<size_t>(row * _columns + column)] = kClosed;
        }
    }

    for (const Vector2& entrance : board.entrances) {
        // An entrance on or past the grid's border starts from the nearest cell: z = 18 on the
        // default board gives row 78, clamped to 77.
        const int column = std::clamp(static_cast<int>((entrance.x - board.minX) / kCellSize), 0, _columns - 1);
        const int row = std::clamp(static_cast<int>((entrance.y - board.destinationZ) / kCellSize), 0, _rows - 1);
        if (!Reaches(column, row, goal, gateRadius, board)) return false;
    }
    return true;
}

bool SpotRoadGrid::Reaches(int startColumn, int startRow, Vector2 goal, float goalRadius, const SpotRoadBoard& board) {
    // Each entrance starts afresh: cells one entrance reached say nothing of another's.
    for (uint8_t& c : _cells)
        if (c == kReached) c = kOpen;
    const int start = startRow * _columns + startColumn;
    if (_cells[static_cast<size_t>(start)] == kClosed) return false;
    _stack.clear();
    _stack.push_back(start);
    // Cells are marked when pushed, not when popped, so none is stacked twice in one flood.
    _cells[static_cast<size_t>(start)] = kReached;
    while (!_stack.empty()) {
        const int cell = _stack.back();
        _stack.pop_back();
        const int row = cell / _columns, column = cell % _columns;
        const Vector2 centre{board.minX + (static_cast<float>(column) + 0.5f) * kCellSize,
                             board.destinationZ + (static_cast<float>(row) + 0.5f) * kCellSize};
        if (Vector2::Distance(centre, goal) <= goalRadius) return true;  // where the road leaves the terrain
        const int neighbours[4][2] = {{column - 1, row}, {column + 1, row}, {column, row - 1}, {column, row + 1}};
        for (const auto& n : neighbours) {
            // The bounds are checked before the index is formed: with 36 columns, column -1 of row
            // 2 would become cell 71, the far end of row 1.
            if (n[0] < 0 || n[0] >= _columns || n[1] < 0 || n[1] >= _rows) continue;
            const int next = n[1] * _columns + n[0];
            if (_cells[static_cast<size_t>(next)] != kOpen) continue;
            _cells[static_cast<size_t>(next)] = kReached;
            _stack.push_back(next);
        }
    }
    return false;
}

}  // namespace rollway
