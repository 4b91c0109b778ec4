#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/dice/CubesManager.h"
#include "game/dice/SpotRoadGrid.h"

using namespace rollway;

namespace {

constexpr float kKeepOut = 0.8f;
constexpr float kRoad = 0.6f;

// The default board: 9 wide, destination line at z -1.5, entrance at (4.5, 18).
SpotRoadBoard Board(std::vector<GroundBox> obstacles = {}, std::vector<Vector2> entrances = {{4.5f, 18}}) {
    SpotRoadBoard board;
    board.obstacles = std::move(obstacles);
    board.entrances = std::move(entrances);
    return board;
}

// The rock of the second level: a 2.8 box in the middle of the board.
const GroundBox kRock{3.1f, 7.6f, 5.9f, 10.4f};

struct RoadCase {
    std::string name;
    SpotRoadBoard board;
    std::vector<Vector3> spots;
    bool leavesRoad;
};

TEST(SpotRoadGridTest, TellsWhetherTheSpotsLeaveEveryEntranceARoad) {
    const std::vector<RoadCase> cases = {
        {"open board, no towers", Board(), {}, true},
        {"open board, towers scattered", Board(), {{2, 0, 3}, {7, 0, 8}, {3, 0, 13}}, true},
        {"a row of pedestals across the board", Board(), {{0.8f, 0, 8}, {3.1f, 0, 8}, {5.4f, 0, 8}, {7.7f, 0, 8}}, false},
        {"the rock alone", Board({kRock}), {}, true},
        {"one tower beside the rock", Board({kRock}), {{1.6f, 0, 9}}, true},
        {"a tower on each side of the rock", Board({kRock}), {{1.6f, 0, 9}, {7.4f, 0, 9}}, false},
        {"a gap narrower than a road between towers", Board(), {{1, 0, 8}, {3.6f, 0, 8}, {6.2f, 0, 8}, {8.8f, 0, 8}}, false},
        {"an obstacle over the entrance", Board({{3, 16.5f, 6, 19.5f}}), {}, false},
        {"two entrances, one walled in", Board({{0, 16.8f, 4.4f, 17.2f}, {4.4f, 16.8f, 4.8f, 19.5f}}, {{2, 18}, {7, 18}}), {}, false},
        {"two entrances, both open", Board({{0, 12, 4.4f, 12.5f}}, {{2, 18}, {7, 18}}), {{7, 0, 4}}, true},
        // A road as wide as the gap along a side would have to hug the side.
        {"a gap along a side just a road wide", Board({{1.2f, 8, 9, 9}}), {}, false},
        {"a gap along a side with room to spare", Board({{1.6f, 8, 9, 9}}), {}, true},
        // The chicane's upper ledge with the ground it hides, and a tower right of it: the
        // only way left runs along the terrain's top edge, where no road can be drawn.
        {"a tower leaving only a way along the entrance's edge", Board({{0, 11.5f, 4.5f, 13.5f}}),
         {{5.54f, 0, 13.85f}}, false},
        {"the same ledge with the tower further down", Board({{0, 11.5f, 4.5f, 13.5f}}), {{6.5f, 0, 10}}, true},
        {"a tower across the destination's crossing", Board(), {{4.5f, 0, 0.5f}}, false},
    };
    SpotRoadGrid grid;
    for (const RoadCase& c : cases)
        EXPECT_EQ(grid.LeavesRoad(c.board, c.spots, kKeepOut, kRoad), c.leavesRoad) << c.name;
}

// A finger cannot reach the ground an obstacle hides from the camera: an obstacle's box
// grows away from the eye by what its top hides (similar triangles).
TEST(SpotRoadGridTest, AnObstacleTakesTheGroundItHidesFromTheCamera) {
    const Vector3 eye{4.5f, 12.0f, -8.0f};
    GroundBox box{3.0f, 8.0f, 6.0f, 10.0f};
    CubesManager::ExtendByHiddenGround(box, eye, 0.0f, 1.2f);
    const float spread = 1.2f / (12.0f - 1.2f);
    EXPECT_FLOAT_EQ(box.maxZ, 10.0f + 18.0f * spread);  // behind it, seen from the front
    EXPECT_FLOAT_EQ(box.minZ, 8.0f);                     // its front hides nothing
    EXPECT_FLOAT_EQ(box.minX, 3.0f - 1.5f * spread);
    EXPECT_FLOAT_EQ(box.maxX, 6.0f + 1.5f * spread);

    GroundBox flat{3.0f, 8.0f, 6.0f, 10.0f};
    CubesManager::ExtendByHiddenGround(flat, eye, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(flat.maxZ, 10.0f) << "a box with no height hides nothing";
}

}  // namespace
