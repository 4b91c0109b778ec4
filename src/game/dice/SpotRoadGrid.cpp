#include "game/dice/SpotRoadGrid.h"

#include <algorithm>
#include <cmath>

namespace rollway {

namespace {
constexpr uint8_t kOpen = 0;
constexpr uint8_t kClosed = 1;
constexpr uint8_t kReached = 2;
}  // namespace

bool SpotRoadGrid::LeavesRoad(const SpotRoadBoard& board, std::span<const Vector3> spots, float keepOut,
                              float roadRadius) {
    const float width = board.maxX - board.minX;
    const float depth = board.entranceZ - board.destinationZ;
    if (!(width > 0) || !(depth > 0)) return board.entrances.empty();
    _columns = std::max(1, static_cast<int>(std::ceil(width / kCellSize)));
    _rows = std::max(1, static_cast<int>(std::ceil(depth / kCellSize)));
    _cells.assign(static_cast<size_t>(_columns) * static_cast<size_t>(_rows), kOpen);

    const float pedestalReach = keepOut + roadRadius;
    for (int row = 0; row < _rows; ++row) {
        const float z = board.destinationZ + (static_cast<float>(row) + 0.5f) * kCellSize;
        for (int column = 0; column < _columns; ++column) {
            const float x = board.minX + (static_cast<float>(column) + 0.5f) * kCellSize;
            const float sideReach = roadRadius + board.sideMargin;
            bool closed = x < board.minX + sideReach || x > board.maxX - sideReach;
            for (const GroundBox& b : board.obstacles) {
                if (closed) break;
                closed = x > b.minX - roadRadius && x < b.maxX + roadRadius && z > b.minZ - roadRadius &&
                         z < b.maxZ + roadRadius;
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
        const int column = std::clamp(static_cast<int>((entrance.x - board.minX) / kCellSize), 0, _columns - 1);
        const int row = std::clamp(static_cast<int>((entrance.y - board.destinationZ) / kCellSize), 0, _rows - 1);
        if (!Reaches(column, row)) return false;
    }
    return true;
}

bool SpotRoadGrid::Reaches(int startColumn, int startRow) {
    // Each entrance starts afresh: cells one entrance reached say nothing of another's.
    for (uint8_t& c : _cells)
        if (c == kReached) c = kOpen;
    const int start = startRow * _columns + startColumn;
    if (_cells[static_cast<size_t>(start)] == kClosed) return false;
    _stack.clear();
    _stack.push_back(start);
    _cells[static_cast<size_t>(start)] = kReached;
    while (!_stack.empty()) {
        const int cell = _stack.back();
        _stack.pop_back();
        const int row = cell / _columns, column = cell % _columns;
        if (row == 0) return true;  // the destination line
        const int neighbours[4][2] = {{column - 1, row}, {column + 1, row}, {column, row - 1}, {column, row + 1}};
        for (const auto& n : neighbours) {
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
