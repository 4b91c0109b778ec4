#pragma once
// Whether tower spots still leave the enemies a road. The board is cut into a coarse grid
// of cells; a cell is closed when a road of the given radius centred there would touch an
// obstacle or a tower pedestal, or leave the board's sides. A flood fill from each entrance
// must reach the destination line. Cheap enough to run before every throw of the dice.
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
    float minX = 0, maxX = 9;                 // the sides the road must stay between
    // A road drawn along a side cannot hug it: a road squeezed against the side fails
    // the road check, so the road keeps this much further in.
    float sideMargin = 0.2f;
    float destinationZ = -1.5f;               // the line the road must reach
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
    bool Reaches(int startColumn, int startRow);

    int _columns = 0;
    int _rows = 0;
    // Kept between checks, so a check after the first allocates nothing.
    std::vector<uint8_t> _cells;  // 0 open, 1 closed, 2 reached
    std::vector<int> _stack;
};

}  // namespace rollway
