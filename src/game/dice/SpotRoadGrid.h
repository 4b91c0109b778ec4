#pragma once
// Whether tower spots still leave the enemies a road a finger can draw. The board is cut
// into a coarse grid of cells; a cell is closed when a road centred there would touch an
// obstacle or a tower pedestal, or run along an edge of the terrain other than at the
// road's two ends, where it crosses the edge (the same room the bot's road planner
// keeps, from game/terrain/RoadClearance.h). A flood fill from each entrance must reach
// the destination's crossing. Cheap enough to run before every throw of the dice.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/Math.h"

namespace rollway {

// An axis-aligned rectangle on the ground (x and z).
struct GroundBox {
    float minX = 0, minZ = 0, maxX = 0, maxZ = 0;
};

struct SpotRoadBoard {
    float minX = 0, maxX = 9;                 // the terrain's sides
    float terrainMinZ = 0, terrainMaxZ = 16;  // the terrain's ends: destination side, entrance side
    Vector2 destination{4.5f, -1.5f};         // x, z of where the road leads
    float destinationZ = -1.5f;               // how far the grid reaches down the board
    float entranceZ = 18;                     // how far the grid reaches up the board
    std::vector<GroundBox> obstacles;
    std::vector<Vector2> entrances;           // x, z of each entrance
};

class SpotRoadGrid {
public:
    static constexpr float kCellSize = 0.25f;

    // keepOut: radius of a pedestal on the ground; roadRadius: half the width of a road.
    bool LeavesRoad(const SpotRoadBoard& board, std::span<const Vector3> spots, float keepOut, float roadRadius);

private:
    bool Reaches(int startColumn, int startRow, Vector2 goal, float goalRadius, const SpotRoadBoard& board);

    int _columns = 0;
    int _rows = 0;
    // Kept between checks, so a check after the first allocates nothing.
    std::vector<uint8_t> _cells;  // 0 open, 1 closed, 2 reached
    std::vector<int> _stack;
    std::vector<Vector2> _crossings;  // where each entrance's road crosses the terrain's edge
};

}  // namespace rollway
