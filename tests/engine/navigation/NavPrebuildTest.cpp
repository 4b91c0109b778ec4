// A rebuild takes its tile from the worker thread or from the mesh in place only when the
// ground is the same to the bit, and the tile is then exactly the one a build on the
// frame would have made.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../../bench/NavTestGeometry.h"
#include "engine/navigation/NavMesh.h"

namespace rollway::nav {
namespace {

using navtest::CarvedBoard;
using navtest::kFloorY;

using navtest::kDestination;
using navtest::kEntrance;

// The mesh's polygons and detail triangles. (The tile's bytes themselves also hold the
// links Detour writes when it adds a tile, which carry the tile's salt.)
std::vector<Vector3> Polygons(NavMesh& mesh) {
    std::vector<Vector3> triangles;
    mesh.GetDebugTriangles(triangles);
    return triangles;
}

struct Ground {
    const char* name;
    std::vector<navtest::Rect> road;
    PathStatus status;
};

class NavPrebuildTest : public ::testing::TestWithParam<Ground> {};

TEST_P(NavPrebuildTest, TheTileIsTheSameWhereverItWasBuilt) {
    const navtest::Soup soup = CarvedBoard(GetParam().road);
    const navtest::Soup other =
        CarvedBoard(GetParam().status == PathStatus::Partial ? navtest::kStraightRoad : navtest::kBlockedRoad);
    NavMesh onTheFrame;
    ASSERT_TRUE(onTheFrame.Build(soup.vertices, soup.indices)) << onTheFrame.LastError();
    const std::vector<Vector3> expected = Polygons(onTheFrame);
    ASSERT_FALSE(expected.empty());

    // Offered, then built: the worker's tile.
    NavMesh prebuilt;
    prebuilt.Prebuild(soup.vertices, soup.indices);
    ASSERT_TRUE(prebuilt.Build(soup.vertices, soup.indices)) << prebuilt.LastError();
    EXPECT_EQ(Polygons(prebuilt), expected);

    // The same ground again: the tile in place, put back as a new version.
    const uint32_t version = prebuilt.Version();
    ASSERT_TRUE(prebuilt.Build(soup.vertices, soup.indices));
    EXPECT_NE(prebuilt.Version(), version);
    EXPECT_EQ(Polygons(prebuilt), expected);
    std::vector<Vector3> corners;
    EXPECT_EQ(prebuilt.FindPath(kEntrance, kDestination, corners), GetParam().status);

    // Offers of other ground, older or newer, never stand in for this one.
    NavMesh stale;
    stale.Prebuild(other.vertices, other.indices);
    stale.Prebuild(soup.vertices, soup.indices);
    stale.Prebuild(other.vertices, other.indices);
    ASSERT_TRUE(stale.Build(soup.vertices, soup.indices)) << stale.LastError();
    EXPECT_EQ(Polygons(stale), expected);
}

INSTANTIATE_TEST_SUITE_P(Roads, NavPrebuildTest,
                         ::testing::Values(Ground{"Straight", navtest::kStraightRoad, PathStatus::Complete},
                                           Ground{"Bent", navtest::kBentRoad, PathStatus::Complete},
                                           Ground{"Blocked", navtest::kBlockedRoad, PathStatus::Partial}),
                         [](const ::testing::TestParamInfo<Ground>& p) { return std::string(p.param.name); });

TEST(NavPrebuildSettingsTest, OtherSettingsAreOtherGround) {
    const navtest::Soup soup = CarvedBoard(navtest::kStraightRoad);
    NavSettings wide;
    wide.agentRadius = 0.45f;
    NavMesh reference;
    ASSERT_TRUE(reference.Build(soup.vertices, soup.indices, wide));
    NavMesh mesh;
    mesh.Prebuild(soup.vertices, soup.indices);  // default settings
    ASSERT_TRUE(mesh.Build(soup.vertices, soup.indices, wide));
    EXPECT_EQ(Polygons(mesh), Polygons(reference));
    ASSERT_TRUE(mesh.Build(soup.vertices, soup.indices));
    EXPECT_NE(Polygons(mesh), Polygons(reference));
}

}  // namespace
}  // namespace rollway::nav
